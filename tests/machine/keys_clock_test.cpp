// Keys, clock, tones and random numbers of the Screen on the headless host.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/pc_clock.h"
#include "machine/screen.h"

namespace zed {
namespace {

TEST(RandomUnit, FollowsTheGeneratorFromItsStartState) {
  HeadlessHost host;
  Screen screen(host);
  // x' = (x * 16598013 + 12820163) mod 2^24, r = x' / 2^24, from x = 327680:
  //   327680 * 16598013 + 12820163 = 5438849720003,  mod 2^24 = 11837123
  //   11837123 * 16598013 + 12820163 = 196472734256762, mod 2^24 = 8949370
  //   8949370 * 16598013 + 12820163 = 148541772421973, mod 2^24 = 9722709
  const std::uint32_t states[] = {11837123, 8949370, 9722709};
  for (const std::uint32_t state : states) {
    EXPECT_EQ(screen.randomUnit(), static_cast<float>(state) / 16777216.0f);
    EXPECT_EQ(screen.randomState(), state);
  }
}

TEST(RandomUnit, SeedReplacesTheMiddleBitsAndKeepsTheLowByte) {
  HeadlessHost host;
  Screen screen(host);
  screen.randomUnit();  // state 11837123 = 0xB49EC3, low byte 0xC3
  // 45678.5 as a double is 0x40E64DD000000000: words 0x40E6 ^ 0x4DD0 = 0x0D36,
  // so the state becomes 0x0D36C3 = 865987.
  screen.seedRandom(45678.5);
  EXPECT_EQ(screen.randomState(), 865987u);
  // 865987 * 16598013 + 12820163 = 14373676303994, mod 2^24 = 14599802
  EXPECT_EQ(screen.randomUnit(), 14599802.0f / 16777216.0f);
}

TEST(PlayTone, TonesInARowPlayBackToBack) {
  HeadlessHost host;
  Screen screen(host);
  for (int i = 0; i < 3; ++i) screen.playTone(500, 2);
  const auto& tones = host.tones();
  ASSERT_EQ(tones.size(), 3u);
  const double length = 2 / ticksPerSecond;  // about 0.11 s
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_NEAR(tones[i].start, static_cast<double>(i) * length, 1e-9);
    EXPECT_EQ(tones[i].frequency, 500);
    EXPECT_EQ(tones[i].ticks, 2);
    EXPECT_NEAR(tones[i].seconds, length, 1e-12);
  }
  // The last call returns as its tone starts; the tone ends about 0.33 s after the first call.
  EXPECT_NEAR(host.now(), 0.22, 0.001);
  EXPECT_NEAR(tones.back().start + tones.back().seconds, 0.33, 0.001);
}

TEST(PlayTone, KeysTypedWhileWaitingForATone) {
  HeadlessHost host;
  Screen screen(host);
  host.typeKey(0.05, "7");
  screen.playTone(300, 5);
  screen.playTone(300, 5);  // waits for the first, collecting the key meanwhile
  EXPECT_EQ(screen.keysWaiting(), 1u);
}

TEST(PlayTone, FrequencyAndLengthOutOfRangeAreIllegal) {
  struct Case {
    int frequency;
    double ticks;
    bool legal;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{0, 1, true},      {37, 0, true},    {32767, 0.5, true}, {36, 1, false},
                        {32768, 1, false}, {-100, 1, false}, {100, -0.5, false}, {100, nan, false}};
  for (const Case& c : cases) {
    HeadlessHost host;
    Screen screen(host);
    if (c.legal) {
      EXPECT_NO_THROW(screen.playTone(c.frequency, c.ticks)) << c.frequency << " " << c.ticks;
    } else {
      EXPECT_THROW(screen.playTone(c.frequency, c.ticks), ScreenError) << c.frequency << " " << c.ticks;
      EXPECT_TRUE(host.tones().empty());
    }
  }
}

TEST(ClockSeconds, FallsBackAtMidnight) {
  HeadlessOptions options;
  options.startTimeOfDay = 86399.9;
  HeadlessHost host(options);
  Screen screen(host);
  const float before = screen.clockSeconds();
  KeyBuffer keys;
  host.wait(Wait::toElapsed(0.2), keys);
  const float after = screen.clockSeconds();
  EXPECT_GT(before, 86399.8f);
  EXPECT_LT(after, 0.2f);
}

TEST(ClockSeconds, AdvancesInWholeTicks) {
  HeadlessOptions options;
  options.step = 0.001;
  HeadlessHost host(options);
  Screen screen(host);
  float last = screen.clockSeconds();
  int steps = 0;
  while (host.now() < 2.0) {
    const float reading = screen.clockSeconds();
    if (reading != last) {
      // A tick is 1/18.2 s = 5.49 hundredths: the reading moves by 0.05 or 0.06, give
      // or take the 1/256 s that single precision can tell apart at midday.
      EXPECT_NEAR(reading - last, 0.055, 0.01) << "at " << host.now();
      ++steps;
    }
    last = reading;
  }
  EXPECT_NEAR(steps, 36, 1);
}

TEST(BiosClockSeconds, QuantisesToTicksAndHundredths) {
  struct Case {
    double timeOfDay;
    float reading;
  };
  const Case cases[] = {
      {0.0, 0.0f},
      {0.05, 0.0f},        // 0.91 ticks: still tick 0
      {0.055, 0.05f},      // tick 1 is 5.49 hundredths
      {3600.0, 3599.98f},  // tick 65543 of 65543.33 that the hour holds
      {86399.999, 86399.94f},
      {86400.0, 0.0f},  // midnight is the start of the next day
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(biosClockSeconds(c.timeOfDay), c.reading) << c.timeOfDay;
}

TEST(DoublesAway, StepsAsNextafterDoes) {
  for (const double t : {1e-300, 0.5, 1.0, 600.25, 43200.0, 86399.99}) {
    double up = t, down = t;
    for (int n = 1; n <= 64; ++n) {
      up = std::nextafter(up, 1e300);
      down = std::nextafter(down, 0.0);
      EXPECT_EQ(doublesAway(t, n), up) << t << " + " << n;
      EXPECT_EQ(doublesAway(t, -n), down) << t << " - " << n;
    }
  }
}

TEST(PollKey, EmptyAtOnceWhenNothingWaits) {
  HeadlessHost host;
  Screen screen(host);
  EXPECT_EQ(screen.pollKey(), KeyCode{});
  EXPECT_EQ(host.now(), host.options().step);  // one poll, no waiting
}

TEST(PollKey, OldestKeyFirstAndTheBufferHoldsFifteen) {
  HeadlessHost host;
  Screen screen(host);
  for (char c = 'a'; c < 'a' + 16; ++c) host.typeKey(0, KeyCode(1, c));
  host.typeKey(0, keyUp);  // also dropped: the buffer is still full on arrival
  std::string taken;
  for (KeyCode key = screen.pollKey(); !key.empty(); key = screen.pollKey()) taken += key;
  EXPECT_EQ(taken, "abcdefghijklmno");
  host.typeKey(host.now(), keyUp);
  EXPECT_EQ(screen.pollKey(), keyUp);
}

// Keys typed and taken in turns, the buffer filling up and draining many times over:
// the same keys in the same order as a plain queue of fifteen that drops what does not fit.
TEST(KeyBuffer, KeepsTheOrderAndDropsLikeAQueueOfFifteen) {
  KeyBuffer buffer;
  std::deque<KeyCode> model;
  for (int i = 0; i < 400; ++i) {
    const KeyCode key(1, static_cast<char>('a' + i % 26));
    const int typed = i % 7 < 4 ? 3 : 0;  // bursts of typing, then polls alone
    for (int t = 0; t < typed; ++t) {
      const bool fits = model.size() < KeyBuffer::capacity;
      EXPECT_EQ(buffer.push(key), fits);
      if (fits) model.push_back(key);
    }
    const std::optional<KeyCode> taken = buffer.pop();
    ASSERT_EQ(taken.has_value(), !model.empty());
    if (taken) {
      EXPECT_EQ(*taken, model.front());
      model.pop_front();
    }
    ASSERT_EQ(buffer.size(), model.size());
  }
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  EXPECT_FALSE(buffer.pop());
}

}  // namespace
}  // namespace zed
