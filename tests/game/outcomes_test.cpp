#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "game/outcomes.h"
#include "game/search_loop.h"
#include "game/target_selection.h"
#include "support/game_rig.h"
#include "support/steering.h"

namespace zed::testing {
namespace {

struct HelpCase {
  int level;
  int finds;                // places found before the first F1
  std::vector<int> scores;  // the score after each F1
};

class Help : public ::testing::TestWithParam<HelpCase> {};

// F1 halves the score to the nearest whole number, a half going to the even one, and
// blinks the place five times each time.
TEST_P(Help, HalvesTheScoreAndBlinks) {
  const HelpCase& c = GetParam();
  GameRig rig;
  Steering steer(rig);
  std::vector<int> scores;
  std::vector<std::string> panel;
  std::size_t tonesBefore = 0;
  bool waiting = false;
  rig.onPoll([&] {
    if (scores.empty() && !waiting && rig.game.score < c.level * c.finds) {
      steer.poll();
      return;
    }
    if (waiting && rig.game.lastKey == keyF1) {
      scores.push_back(rig.game.score);
      panel.push_back(rig.cells(8, 67, 11));
      waiting = false;
    }
    if (waiting) return;
    if (scores.size() == c.scores.size()) return rig.typeNow(keyEscape);
    if (scores.empty()) tonesBefore = rig.host.tones().size();
    rig.typeNow(keyF1);
    waiting = true;
  });
  rig.play(c.level);

  EXPECT_EQ(scores, c.scores);
  ASSERT_EQ(panel.size(), c.scores.size());
  for (std::size_t i = 0; i < panel.size(); ++i) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "Score :%4d", c.scores[i]);
    EXPECT_EQ(panel[i], expected);
  }
  const auto blinks = rig.tonesAt(300, tonesBefore);
  EXPECT_EQ(blinks.size(), 5 * c.scores.size());
  for (const ToneRecord& tone : blinks) EXPECT_EQ(tone.ticks, 2);
  EXPECT_TRUE(rig.mapUnchanged()) << "the disc or the cross is left on the map";
}

INSTANTIATE_TEST_SUITE_P(Scores, Help,
                         ::testing::Values(HelpCase{1, 0, {0}}, HelpCase{1, 1, {0}}, HelpCase{3, 1, {2}},
                                           HelpCase{5, 1, {2}}, HelpCase{10, 2, {10, 5, 2, 1, 0}}));

// ESC typed during the blinks ends the game at the next blink, with the score as it
// stands and neither disc nor cross left on the map.
TEST(Blinks, EscapeDuringHelpEndsTheGameWithTheHalvedScore) {
  GameRig rig;
  Steering steer(rig);
  bool helped = false;
  std::size_t tonesAtHelp = 0;
  rig.onPoll([&] {
    if (rig.game.score < 3) return (void)steer.poll();
    ASSERT_FALSE(helped) << "the game went on after the help";
    tonesAtHelp = rig.host.tones().size();
    rig.typeNow(keyF1);
    rig.host.typeKey(rig.host.now() + 0.5, keyEscape);
    helped = true;
  });
  rig.play(3);
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_EQ(rig.game.score, 2);
  const std::size_t blinks = rig.tonesAt(300, tonesAtHelp).size();
  EXPECT_GE(blinks, 1u);
  EXPECT_LT(blinks, 5u);
  EXPECT_TRUE(rig.mapUnchanged());
}

TEST(Blinks, EscapeDuringFoundEndsTheGameWithThePointsAdded) {
  GameRig rig;
  Steering steer(rig);
  rig.onPoll([&] {
    ASSERT_EQ(rig.game.score, 0) << "the game went on after the found place";
    steer.poll();
  });
  int blinkTones = 0;
  rig.host.onTone([&](const ToneRecord& tone) {
    if (tone.frequency == 500 && rig.game.foundFlag == 1 && ++blinkTones == 1)
      rig.host.typeKey(rig.host.now() + 0.1, keyEscape);
  });
  rig.play(7);
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_EQ(rig.game.score, 7);
  EXPECT_EQ(rig.tonesAt(700).size(), 1u) << "no next place is named";
  EXPECT_GE(blinkTones, 1);
  EXPECT_LT(blinkTones, 5);
  EXPECT_TRUE(rig.mapUnchanged());
}

struct WaitCase {
  double startTimeOfDay;
  double seconds;
  double atLeast, below;  // the virtual time the wait takes
};

class TimedWait : public ::testing::TestWithParam<WaitCase> {};

// A timed wait reads only the clock, and a clock that falls back to 0 at midnight
// ends it early.
TEST_P(TimedWait, WaitsOnTheClockAlone) {
  const WaitCase& c = GetParam();
  HeadlessOptions options;
  options.startTimeOfDay = c.startTimeOfDay;
  HeadlessHost host(options);
  Screen screen(host);
  Program program(screen);
  host.typeKey(0, KeyCode("k"));
  timedWait(program, c.seconds);
  EXPECT_GE(host.now(), c.atLeast);
  EXPECT_LT(host.now(), c.below);
  EXPECT_EQ(host.keyPolls(), 0u);
  EXPECT_NEAR(program.game.lastKeyTime, c.startTimeOfDay, 0.1) << "the start of the wait";
}

INSTANTIATE_TEST_SUITE_P(Lengths, TimedWait,
                         ::testing::Values(WaitCase{43200, 0.2, 0.14, 0.3}, WaitCase{43200, 3, 2.94, 3.1},
                                           WaitCase{86399.5, 3, 0, 0.7}));

// The clock runs out: the last tick leaves 0 on the panel, the cross is gone, and the
// missed place lights up under the message until a key typed after the prompt.
TEST(TimeUp, ShowsTheMissedPlaceAndWaitsForAKeyAfterThePrompt) {
  HeadlessOptions options;
  options.step = 0.002;
  GameRig rig(options);
  rig.play(2);
  EXPECT_EQ(rig.game.escapeFlag, 0);
  EXPECT_EQ(rig.game.timeLeft, -1);
  EXPECT_EQ(rig.cells(5, 67, 11), "Tijd  :   0");
  EXPECT_EQ(rig.tonesAt(100).size(), 151u);
  EXPECT_TRUE(rig.mapUnchanged()) << "a cross is left on the map";

  const std::string name = rig.program.map.places.name[rig.game.targetIndex];
  const double start = rig.host.now();
  const std::size_t tonesBefore = rig.host.tones().size();
  rig.host.typeKey(start + 1.0, KeyCode("a"));
  rig.host.typeKey(start + 3.0, keyEscape);
  rig.host.typeKey(start + 5.0, KeyCode("z"));
  // Before the message: the disc, and nothing else, is drawn over the target.
  bool discChecked = false;
  rig.host.at(start + 0.3, [&] {
    const auto box = rig.squareAround(rig.game.target);
    const auto changed = rig.changedPixels();
    for (auto [x, y] : changed) EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
    EXPECT_EQ(static_cast<int>(changed.size()), litPixels(rig.program.discSprite));
    discChecked = true;
  });
  showTimeUp(rig.program);
  EXPECT_GE(rig.host.now(), start + 5.0);
  EXPECT_LT(rig.host.now(), start + 5.1);

  ASSERT_GT(rig.host.tones().size(), tonesBefore);
  EXPECT_EQ(rig.host.tones()[tonesBefore].frequency, 150);
  EXPECT_EQ(rig.host.tones()[tonesBefore].ticks, 5);
  EXPECT_EQ(rig.cells(14, 27, 17), " Tijd is om !!!! ");
  EXPECT_EQ(rig.cells(23, 12, 17), "Druk op een toets");
  EXPECT_EQ(rig.cells(20, 62, 9), "Wijs aan:");
  EXPECT_NE(rig.row(22).find(name), std::string::npos);

  ASSERT_TRUE(discChecked);
}

TEST(TimeUp, KeysBeforeThePromptDoNotEndIt) {
  GameRig rig;
  rig.prepare(1);
  startGame(rig.program);
  chooseNextPlace(rig.program);
  const double start = rig.host.now();
  for (double t : {0.1, 0.6, 2.0, 3.4}) rig.host.typeKey(start + t, KeyCode("x"));
  rig.host.stopAt(start + 10);
  EXPECT_THROW(showTimeUp(rig.program), RunStopped);
  EXPECT_EQ(rig.game.escapeFlag, 0);
}

}  // namespace
}  // namespace zed::testing
