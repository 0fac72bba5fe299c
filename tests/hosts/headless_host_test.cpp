// The virtual machine behind Screen: its clock, scripted keys, actions and the stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace zed {
namespace {

HeadlessOptions stepping(double step) {
  HeadlessOptions options;
  options.step = step;
  return options;
}

TEST(HeadlessHost, ClockAdvancesOnReadsAndPollsOnly) {
  // Quarter steps are exact in binary, so elapsed() can be compared for equality.
  HeadlessOptions options = stepping(0.25);
  options.startTimeOfDay = 86399.5;
  HeadlessHost host(options);
  KeyBuffer keys;
  EXPECT_EQ(host.elapsed(), 0);
  EXPECT_DOUBLE_EQ(host.timeOfDay(), 86399.75);
  host.collectKeys(keys);
  EXPECT_EQ(host.elapsed(), 0.5);
  // The read itself takes a step: 86399.5 plus three steps of 0.25 is 86400.25, which wraps to
  // 0.25.
  EXPECT_DOUBLE_EQ(host.timeOfDay(), 0.25);  // past midnight
  // The two timeOfDay() calls count as reads; elapsed() neither counts nor moves the clock.
  EXPECT_EQ(host.clockReads(), 2u);
  EXPECT_EQ(host.keyPolls(), 1u);
}

TEST(HeadlessHost, KeysArriveOnTheFirstPollAtOrAfterTheirTime) {
  HeadlessHost host(stepping(0.1));
  KeyBuffer keys;
  // Typed out of time order on purpose: "b" is scheduled first, yet "a" must come out before it.
  host.typeKey(0.25, "b");
  host.typeKey(0.15, "a");
  host.collectKeys(keys);  // 0.1
  EXPECT_TRUE(keys.empty());
  host.timeOfDay();  // 0.2: a clock read passes the time of "a" but delivers nothing
  EXPECT_TRUE(keys.empty());
  host.collectKeys(keys);  // 0.3
  EXPECT_EQ(keys.pop(), "a");
  EXPECT_EQ(keys.pop(), "b");
  host.typeKey(1.0, "c");
  // A wait delivers keys as a poll does, including one due exactly at its end.
  host.wait(Wait::toElapsed(1.0), keys);
  EXPECT_EQ(host.now(), 1.0);
  EXPECT_EQ(keys.pop(), "c");
}

TEST(HeadlessHost, AHeldKeyRepeatsAtItsTimesInTheOrderItWasTyped) {
  HeadlessHost host(stepping(0.1));
  KeyBuffer keys;
  host.typeKey(1.0, "a");                           // typed before the hold, at a repeat's time
  host.holdKey(0.5, "h", {0.75, 0.25, 3});          // at 0.5, 0.75, 1.0, 1.25
  host.typeKey(1.25, "z");                          // typed after it, at a repeat's time
  // The count is far too large to lay out beforehand. The first repeat falls at 2, after the loop
  // below has ended, so "x" appears once.
  host.holdKey(0, "x", {2, 1, 1'000'000'000'000});  // repeats made as they fall due
  std::string order;
  // Each pass empties the buffer: x at 0, h at 0.5, h at 0.75, a then h at 1.0, h then z at 1.25.
  // At equal times the order of the typeKey and holdKey calls decides, even for a repeat.
  for (double t = 0; t < 1.5; t += 0.25) {
    host.wait(Wait::toElapsed(t), keys);
    for (auto key = keys.pop(); key; key = keys.pop()) order += *key;
  }
  EXPECT_EQ(order, "xhhahhz");
}

TEST(HeadlessHost, ActionsRunOnceInTimeOrderAtTheirTime) {
  HeadlessHost host(stepping(0.1));
  KeyBuffer keys;
  std::vector<std::string> log;
  host.typeKey(0.5, "k");
  host.at(0.6, [&] { log.push_back("late@" + std::to_string(host.now()).substr(0, 3)); });
  // Due at the same time as the key "k"; the size of 1 in the log shows that keys are delivered
  // before actions run.
  host.at(0.5, [&] { log.push_back("key " + std::to_string(keys.size())); });
  host.at(0.2, [&] {
    log.push_back("early@" + std::to_string(host.now()).substr(0, 3));
    // Added while the wait is under way, and still run by that same wait because 0.3 lies before
    // its end.
    host.at(0.3, [&] { log.push_back("added"); });
  });
  host.timeOfDay();  // 0.1
  EXPECT_TRUE(log.empty());
  host.wait(Wait::toElapsed(2.0), keys);
  EXPECT_EQ(log, (std::vector<std::string>{"early@0.2", "added", "key 1", "late@0.6"}));
  // A second wait over later time adds nothing to the log, so an action that has run is gone.
  host.wait(Wait::toElapsed(3.0), keys);
  EXPECT_EQ(log.size(), 4u);
}

TEST(HeadlessHost, StopsAtTheStopTimeAfterTheActionsDue) {
  HeadlessHost host(stepping(0.3));
  KeyBuffer keys;
  int ran = 0;
  host.at(1.0, [&] { ++ran; });
  host.at(1.1, [&] { ran += 10; });
  host.stopAt(1.0);
  host.collectKeys(keys);  // 0.3
  host.collectKeys(keys);  // 0.6
  host.timeOfDay();        // 0.9
  try {
    // A full step would reach 1.2. The clock halts at 1.0 instead, runs the action due there and
    // throws, so the action at 1.1 is not reached and ran is 1, not 11.
    host.timeOfDay();
    FAIL() << "the clock passed the stop time";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.at, 1.0);
  }
  EXPECT_EQ(host.now(), 1.0);
  EXPECT_EQ(ran, 1);
}

TEST(HeadlessHost, HooksSeePollsAndTones) {
  HeadlessHost host(stepping(0.1));
  KeyBuffer keys;
  host.typeKey(0.1, "x");
  std::size_t seenOnPoll = 0;
  host.onPoll([&](KeyBuffer& buffer) { seenOnPoll += buffer.size(); });
  std::vector<int> heard;
  host.onTone([&](const ToneRecord& tone) { heard.push_back(tone.frequency); });
  host.collectKeys(keys);
  host.startTone(440, 1);
  EXPECT_EQ(seenOnPoll, 1u);  // the hook runs after the key was delivered
  EXPECT_EQ(heard, std::vector<int>{440});
  ASSERT_EQ(host.tones().size(), 1u);
  // Starting a tone takes no clock step: its start is the 0.1 reached by the poll.
  EXPECT_DOUBLE_EQ(host.tones()[0].start, 0.1);
}

}  // namespace
}  // namespace zed
