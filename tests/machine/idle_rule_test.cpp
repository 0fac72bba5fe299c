// Which key polls and clock reads a host may sleep through: only those after which the
// game can do nothing new until a key arrives or the clock steps on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/program.h"
#include "hosts/headless/headless_host.h"
#include "machine/idle_watch.h"
#include "machine/pc_clock.h"
#include "machine/picture.h"
#include "machine/screen.h"
#include "shell/startup.h"

namespace zed {
namespace {

// Plays a line of events into a watch: P an empty poll (its verdict is recorded), K a
// key taken, A activity, Cn a clock read of tick n, R? whether a clock loop repeats.
std::string verdicts(const std::string& events) {
  IdleWatch watch;
  std::istringstream in(events);
  std::string event, out;
  while (in >> event) {
    if (event == "P") {
      switch (noteEmptyPoll(watch)) {
        case Repetition::none: out += "- "; break;
        case Repetition::untilKey: out += "key "; break;
        case Repetition::untilKeyOrTick: out += "tick "; break;
      }
    } else if (event == "K") {
      noteKeyTaken(watch);
    } else if (event == "A") {
      noteActivity(watch);
    } else if (event == "R?") {
      out += clockLoopRepeats(watch) ? "loop " : "no ";
    } else {
      noteClockRead(watch, std::stol(event.substr(1)));
    }
  }
  return out;
}

TEST(IdleRule, SleepsOnlyThroughPollsThatCanOnlyRepeatThemselves) {
  struct Case {
    const char* events;
    const char* expected;
  };
  const Case cases[] = {
      {"P P P", "- key key "},                    // the title screen after its dots
      {"P A P P", "- - key "},                    // a dot drawn: the next poll is not the same
      {"P C5 P C5 P", "- tick tick "},            // a game left alone: a clock read between polls
      {"P C5 C6 P P", "- - key "},                // the tick changed within the stretch
      {"P C5 P C6 P C6 P", "- tick tick tick "},  // a new tick that changes nothing
      {"P K P P", "- - key "},                    // a key taken: the next poll starts afresh
      {"P C5 A P C5 P", "- - tick "},             // a tick that sounded and drew
      {"C5 R? C5 R? C5 R?", "no loop loop "},     // a timed wait: after two equal reads, sleep
      {"C5 C5 A R? C5 R? C5 R?", "no no loop "},  // anything between breaks the run
      {"C5 C5 C6 R? C6 R?", "no loop "},          // a new tick starts the run again
      {"C5 C5 P R?", "- no "},                    // a poll between reads breaks it too
  };
  for (const Case& c : cases) EXPECT_EQ(verdicts(c.events), c.expected) << c.events;
}

// The headless host, recording what the Screen lets it sleep through.
class WatchingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  struct Idle {
    double at;
    std::optional<double> clockStep;
    double timeOfDayAtCall;
  };
  // Logs every wait but a tone's, with the step it sleeps to: the quiet step the game
  // names when `quietSteps` (as a host whose keys come from a person), else the next.
  void wait(const Wait& wait, KeyBuffer& buffer) override {
    if (wait.until) {
      HeadlessHost::wait(wait, buffer);
      return;
    }
    Wait taken = wait;
    if (quietSteps && wait.quietStep) taken.clockStep = wait.quietStep;
    const double before = std::fmod(options().startTimeOfDay + now(), 86400.0);
    idleLog.push_back({now(), taken.clockStep, before});
    if (sleeps) HeadlessHost::wait(taken, buffer);
  }
  bool sleeps = true;  // false: every wait but a tone's returns at once
  bool quietSteps = false;
  std::vector<Idle> idleLog;
};

struct WatchedRun {
  explicit WatchedRun(HeadlessOptions options = {}) : host(options), screen(host), program(screen) {}
  std::optional<int> runUntil(double seconds) {
    host.stopAt(seconds);
    try {
      return runProgram(program);
    } catch (const RunStopped&) {
      return std::nullopt;
    }
  }
  WatchingHost host;
  Screen screen;
  Program program;
};

TEST(IdleRule, TheTitleScreenSleepsUntilAKeyOnceItsDotsAreDrawn) {
  WatchedRun run;
  std::size_t pollsAtTitle = 0;
  std::string atFirstIdle;
  run.host.at(1.0, [&] { pollsAtTitle = run.host.keyPolls(); });
  run.host.typeKey(100, "x");  // a wrong key: a beep, then sleeping again
  ASSERT_FALSE(run.runUntil(200));
  ASSERT_GE(run.host.idleLog.size(), 2u);
  // The first sleep comes after the 500 dots, not before, and waits for a key only.
  const WatchingHost::Idle& first = run.host.idleLog.front();
  EXPECT_FALSE(first.clockStep);
  EXPECT_LT(first.at, 1.0);
  EXPECT_GT(pollsAtTitle, 500u);
  // It lasted until the key; after its beep the screen sleeps again.
  EXPECT_NEAR(run.host.idleLog[1].at, 100, 0.01);
  const auto& tones = run.host.tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].frequency, 200);
  EXPECT_EQ(tones[0].start, 100);
  EXPECT_LT(run.host.keyPolls(), 1200u);  // not 200 s of polling
}

TEST(IdleRule, AGameLeftAloneSleepsUntilEachStepOfTheClock) {
  WatchedRun run;
  run.host.typeKey(1, "1");
  run.host.typeKey(2, "3");
  ASSERT_FALSE(run.runUntil(40));
  std::size_t inGame = 0;
  for (const WatchingHost::Idle& idle : run.host.idleLog) {
    if (idle.at < 3) continue;
    ++inGame;
    ASSERT_TRUE(idle.clockStep) << "at " << idle.at;
    // The next step of the clock after the one the game last read.
    const long tick = clockTick(idle.timeOfDayAtCall);
    EXPECT_EQ(clockTick(*idle.clockStep), tick + 1) << "at " << idle.at;
  }
  // About one sleep a step of the clock: 18.2 a second.
  EXPECT_GT(inGame, 30u * 15);
  EXPECT_LT(inGame, 37u * 19);
}

// A host whose keys come from a person sleeps, in a game left alone, until the step of
// the clock at which the game counts its next second: once a second, not 18 times.
TEST(IdleRule, AGameLeftAloneSleepsUntilItsNextSecondWhereTheHostMay) {
  auto play = [](bool quietSteps) {
    auto run = std::make_unique<WatchedRun>();
    run->host.quietSteps = quietSteps;
    run->host.typeKey(1, "1");
    run->host.typeKey(2, "3");
    EXPECT_FALSE(run->runUntil(40));
    return run;
  };
  const auto everyStep = play(false), quiet = play(true);
  std::size_t inGame = 0;
  for (const WatchingHost::Idle& idle : quiet->host.idleLog) {
    if (idle.at < 3) continue;
    ++inGame;
    ASSERT_TRUE(idle.clockStep) << "at " << idle.at;
    // A game second is 19 steps of the clock, sometimes 18.
    const long ahead = clockTick(*idle.clockStep) - clockTick(idle.timeOfDayAtCall);
    EXPECT_GE(ahead, 18) << "at " << idle.at;
    EXPECT_LE(ahead, 19) << "at " << idle.at;
  }
  // One sleep a game second, 36 of them.
  EXPECT_GT(inGame, 34u);
  EXPECT_LT(inGame, 38u);
  EXPECT_EQ(quiet->program.game.timeLeft, everyStep->program.game.timeLeft);
  EXPECT_EQ(quiet->host.tones().size(), everyStep->host.tones().size());
}

// A timed wait names its end: a host whose keys come from a person sleeps through it in
// steps of at most 24 clock steps, not one at a time, and the wait ends at the same step.
TEST(IdleRule, ATimedWaitSleepsToItsEndWhereTheHostMay) {
  struct Case {
    const char* what;
    DisplayCard display;
    std::vector<std::pair<double, KeyCode>> keys;
    double from, to;     // the span of the timed waits
    std::size_t atMost;  // waits in it, sleeping through quiet steps
  };
  const std::vector<Case> cases = {
      {"the driver message's 10 s", DisplayCard::text, {{1, "a"}}, 0.5, 30, 12},
      {"the help's ten blinks of 0.2 s", DisplayCard::cga, {{1, "1"}, {2, "3"}, {5, keyF1}, {5.1, "a"}}, 5, 7.5, 12},
  };
  for (const Case& c : cases) {
    auto play = [&](bool quietSteps) {
      HeadlessOptions options;
      options.display = c.display;
      auto run = std::make_unique<WatchedRun>(options);
      run->host.quietSteps = quietSteps;
      for (const auto& [at, key] : c.keys) run->host.typeKey(at, key);
      run->runUntil(c.to);
      return run;
    };
    const auto everyStep = play(false), quiet = play(true);
    const auto waits = [&](const WatchedRun& run) {
      std::size_t n = 0;
      for (const WatchingHost::Idle& idle : run.host.idleLog) n += idle.at >= c.from && idle.at < c.to;
      return n;
    };
    EXPECT_GT(waits(*everyStep), c.atMost * 2) << c.what;
    EXPECT_LE(waits(*quiet), c.atMost) << c.what;
    EXPECT_EQ(pbmText(quiet->screen.display()), pbmText(everyStep->screen.display())) << c.what;
    EXPECT_EQ(quiet->host.tones().size(), everyStep->host.tones().size()) << c.what;
  }
}

// The game cannot tell: a host that sleeps through those polls (through the steps of
// the clock the game says it is quiet in, too) and one that answers every one of them
// see the same game, tone for tone and pixel for pixel.
TEST(IdleRule, SleepingChangesNothingTheGameDoes) {
  struct Outcome {
    std::vector<int> frequencies;
    std::vector<double> starts;
    std::string picture, state;
    std::size_t polls;
  };
  auto play = [](bool sleeps, bool quietSteps = false) {
    HeadlessOptions options;
    options.step = 0.001;
    WatchedRun run(options);
    run.host.sleeps = sleeps;
    run.host.quietSteps = quietSteps;
    const std::vector<std::pair<double, KeyCode>> keys = {
        {1, "1"},   {2, "4"},        {5, keyRight}, {5.1, keyRight}, {5.2, keyRight}, {8, "q"},
        {9, keyUp}, {9.05, keyUp},   {12, keyF1},   {20, keyLeft},   {20.1, keyDown}, {30, keyEscape},
        {31, "2"},  {40, keyEscape}, {41, "1"},     {42, "0"},       {45, keyF1},     {210, "z"},
    };
    for (const auto& [at, key] : keys) run.host.typeKey(at, key);
    Outcome outcome;
    run.host.at(230, [&] {
      outcome.picture = pbmText(run.screen.display());
      outcome.state = std::to_string(run.program.game.score) + " " + std::to_string(run.program.game.timeLeft) + " " +
                      std::to_string(run.program.game.targetIndex) + " " + std::to_string(run.program.game.cursor.x) +
                      "," + std::to_string(run.program.game.cursor.y);
    });
    EXPECT_FALSE(run.runUntil(240));
    for (const ToneRecord& tone : run.host.tones()) {
      outcome.frequencies.push_back(tone.frequency);
      outcome.starts.push_back(tone.start);
    }
    outcome.polls = run.host.keyPolls();
    return outcome;
  };
  const Outcome awake = play(false), asleep = play(true), quiet = play(true, true);
  EXPECT_EQ(asleep.frequencies, awake.frequencies);
  ASSERT_EQ(asleep.starts.size(), awake.starts.size());
  // A tone starts at most a step of the clock (1/18.2 s) later or sooner.
  for (std::size_t i = 0; i < asleep.starts.size(); ++i)
    EXPECT_NEAR(asleep.starts[i], awake.starts[i], 0.06) << "tone " << i;
  EXPECT_EQ(asleep.state, awake.state);
  EXPECT_TRUE(asleep.picture == awake.picture) << "the pictures differ at 230 s";
  EXPECT_LT(asleep.polls * 20, awake.polls);
  // Sleeping through the quiet steps too: every tone at the same moment (the virtual
  // clock reaches a step by another sum, to a picosecond).
  EXPECT_EQ(quiet.frequencies, asleep.frequencies);
  ASSERT_EQ(quiet.starts.size(), asleep.starts.size());
  for (std::size_t i = 0; i < quiet.starts.size(); ++i)
    EXPECT_NEAR(quiet.starts[i], asleep.starts[i], 1e-9) << "tone " << i;
  EXPECT_EQ(quiet.state, asleep.state);
  EXPECT_TRUE(quiet.picture == asleep.picture) << "the pictures differ at 230 s";
  EXPECT_LT(quiet.polls, asleep.polls);
}

}  // namespace
}  // namespace zed

namespace zed {
namespace {

// A host on a real clock sleeps until just after the clock's next step, or for ever.
TEST(IdleSeconds, UntilJustAfterTheNextClockStepOrForEver) {
  EXPECT_TRUE(std::isinf(idleSeconds(std::nullopt, 1000)));
  struct Case {
    double step, now, sleep;
  };
  const Case cases[] = {
      {1000.05, 1000.0, 0.0505},  // the next step, and a moment
      {1000.0, 1000.0, 0},        // due
      {1000.0, 1000.01, 0},       // past
      {86400, 86399.98, 0.0205},  // the step at midnight
      {0.03, 86399.99, 0.0405},   // a step just after midnight, seen just before it
      {86400, 0.01, 0},           // a midnight step seen just after midnight
      {1001.2, 1000.0, 1.2005},   // a step the game named, a second and more ahead
      {5000.0, 1000.0, 1.5005},   // the time of day was set back: never more than the
                                  // longest quiet a game names
  };
  for (const Case& c : cases) EXPECT_NEAR(idleSeconds(c.step, c.now), c.sleep, 1e-9) << c.step << " " << c.now;
}

}  // namespace
}  // namespace zed
