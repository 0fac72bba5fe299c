#include <gtest/gtest.h>

#include "game/target_selection.h"
#include "machine/picture.h"
#include "support/game_rig.h"
#include "support/program_run.h"
#include "support/steering.h"

namespace zed::testing {
namespace {

// A player who steers straight to every named place finds one after another: each
// find is worth the level, blinks five times with the prompt gone and the old name
// still shown, and only then is the next place named.
TEST(WholeGame, AScriptedPlayerFindsPlaceAfterPlaceAtLevelTen) {
  constexpr int wanted = 6;
  GameRig rig;
  Steering steer(rig);
  const Gazetteer& places = rig.program.map.places;
  std::vector<int> targets;
  std::vector<int> scores;
  rig.onPoll([&] {
    if (targets.empty() || targets.back() != rig.game.targetIndex) {
      targets.push_back(rig.game.targetIndex);
      scores.push_back(rig.game.score);
      EXPECT_EQ(rig.cells(20, 62, 9), "Wijs aan:");
      EXPECT_NE(rig.row(22).find(places.name[rig.game.targetIndex]), std::string::npos);
    }
    if (rig.game.score >= 10 * wanted) return rig.typeNow(keyEscape);
    steer.poll();
  });
  int blinks300 = 0, blinks500 = 0;
  rig.host.onTone([&](const ToneRecord& tone) {
    if (rig.game.foundFlag != 1) return;
    if (tone.frequency == 300) ++blinks300;
    if (tone.frequency != 500 || blinks300 <= blinks500) return;  // the announcement's own 500 Hz
    ++blinks500;
    EXPECT_EQ(rig.cells(20, 62, 9), std::string(9, ' '));
    EXPECT_NE(rig.row(22).find(places.name[rig.game.targetIndex]), std::string::npos);
  });
  rig.play(10);

  EXPECT_EQ(rig.game.score, 10 * wanted);
  EXPECT_EQ(blinks300, 5 * wanted);
  EXPECT_EQ(blinks500, 5 * wanted);
  ASSERT_EQ(targets.size(), wanted + 1u);
  for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(scores[i], 10 * static_cast<int>(i));
  for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i], targets[i - 1]);
  EXPECT_GT(rig.game.timeLeft, 0);
  EXPECT_TRUE(rig.mapUnchanged());
}

// A second game starts with a full clock and no score, while the last key, its time
// and the time of the last tick carry over from the game before.
TEST(WholeGame, ASecondGameStartsFreshButKeepsTheKeyAndClockMemory) {
  GameRig rig;
  Steering steer(rig);
  rig.onPoll([&] {
    if (rig.game.score > 0) return rig.typeNow(keyEscape);
    steer.poll();
  });
  rig.play(2);
  ASSERT_EQ(rig.game.score, 2);
  const GameState first = rig.game;

  std::optional<GameState> atFirstPoll;
  rig.onPoll([&] {
    if (!atFirstPoll) atFirstPoll = rig.game;
    rig.typeNow(keyEscape);
  });
  rig.play(4);
  ASSERT_TRUE(atFirstPoll.has_value());
  EXPECT_EQ(atFirstPoll->score, 0);
  EXPECT_EQ(atFirstPoll->timeLeft, 150);
  EXPECT_EQ(atFirstPoll->placeCount, 306);
  EXPECT_EQ(atFirstPoll->cursor, startPoint);
  EXPECT_EQ(atFirstPoll->lastKey, keyEscape);
  EXPECT_EQ(atFirstPoll->lastKeyTime, first.lastKeyTime);
  EXPECT_EQ(atFirstPoll->lastTickTime, first.lastTickTime);
  EXPECT_EQ(rig.cells(8, 67, 11), "Score :   0");
  EXPECT_TRUE(rig.mapUnchanged());
}

// Through the real program: ESC at the first poll of a game leads back to the title
// screen, with no time's-up screen in between.
TEST(WholeGame, EscapeInAGameLeadsBackWithoutTheTimeUpScreen) {
  ProgramRun run;
  int polls = 0;
  run.program.hooks.loaded = [&](const Program&) {
    run.host.typeKey(run.host.now() + 1, KeyCode("1"));
    run.host.typeKey(run.host.now() + 3, KeyCode("3"));
  };
  run.program.hooks.searchPoll = [&](const Program&) {
    ++polls;
    run.host.typeKey(run.host.now(), keyEscape);
  };
  EXPECT_FALSE(run.runUntil(12).has_value());
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(run.program.game.level, 3);
  EXPECT_EQ(run.program.game.score, 0);
  for (const ToneRecord& tone : run.host.tones()) EXPECT_NE(tone.frequency, 150);
  EXPECT_EQ(gridText(run.host.display()).find("Tijd is om"), std::string::npos);
}

// Through the real program: a game left alone runs out of time, the time's-up screen
// stays until a key typed after its prompt, and the title screen follows.
TEST(WholeGame, AGameThatRunsOutOfTimeEndsOnTheTimeUpScreen) {
  ProgramRun run;
  run.program.hooks.loaded = [&](const Program&) {
    run.host.typeKey(run.host.now() + 1, KeyCode("1"));
    run.host.typeKey(run.host.now() + 3, KeyCode("1"));
  };
  bool shown = false, left = false;
  run.host.onTone([&](const ToneRecord& tone) {
    if (tone.frequency != 150) return;
    const double t = run.host.now();
    run.host.at(t + 3.8,
                [&] { shown = gridText(run.host.display()).find(" Tijd is om !!!! ") != std::string::npos; });
    run.host.typeKey(t + 4.0, KeyCode("x"));
    run.host.at(t + 6.0, [&] { left = gridText(run.host.display()).find("Tijd is om") == std::string::npos; });
  });
  EXPECT_FALSE(run.runUntil(175).has_value());
  EXPECT_EQ(run.program.game.timeLeft, -1);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(left) << "the title screen follows the key";
}

}  // namespace
}  // namespace zed::testing
