#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>

#include "game/target_selection.h"
#include "support/game_rig.h"

namespace zed::testing {
namespace {

struct LevelCase {
  int level;
  int places;
};

class TargetDraws : public ::testing::TestWithParam<LevelCase> {};

// Many places in a row: each from the places in play, each far enough from the one
// before on both axes, the cursor on the previous target, and places coming back.
TEST_P(TargetDraws, StayInPlayAndMoveFarOnBothAxes) {
  GameRig rig;
  rig.prepare(GetParam().level);
  startGame(rig.program);
  ASSERT_EQ(rig.game.placeCount, GetParam().places);
  ASSERT_EQ(rig.game.target, startPoint);

  const Gazetteer& places = rig.program.map.places;
  std::set<int> seen;
  bool cameBack = false;
  for (int draw = 0; draw < 400; ++draw) {
    const MapPoint previous = rig.game.target;
    chooseNextPlace(rig.program);
    const int index = rig.game.targetIndex;
    ASSERT_GE(index, 1);
    ASSERT_LE(index, GetParam().places);
    EXPECT_EQ(rig.game.target, places.point(index));
    EXPECT_EQ(rig.game.cursor, previous);
    EXPECT_GT(std::abs(rig.game.target.x - previous.x), 20) << "draw " << draw;
    EXPECT_GT(std::abs(rig.game.target.y - previous.y), 20) << "draw " << draw;
    cameBack = cameBack || !seen.insert(index).second;
  }
  EXPECT_TRUE(cameBack);
  EXPECT_NE(rig.row(22).find(places.name[rig.game.targetIndex]), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Levels, TargetDraws,
                         ::testing::Values(LevelCase{1, 51}, LevelCase{3, 223}, LevelCase{10, 807}));

// The draw repeats until a place lies far enough away; at the smallest level there
// must be such a place from every possible previous target, or it would never end.
TEST(TargetDraws, EveryPreviousTargetLeavesPlacesToDraw) {
  GameRig rig;
  const Gazetteer& places = rig.program.map.places;
  const int inPlay = levelPlaceCount(rig.program.map.levels, 1);
  std::vector<MapPoint> previous = {startPoint};
  for (int i = 1; i <= inPlay; ++i) previous.push_back(places.point(i));
  for (MapPoint from : previous) {
    int qualifying = 0;
    for (int i = 1; i <= inPlay; ++i) {
      const MapPoint p = places.point(i);
      qualifying += std::abs(p.x - from.x) > 20 && std::abs(p.y - from.y) > 20;
    }
    EXPECT_GE(qualifying, 1) << "from (" << from.x << "," << from.y << ")";
  }
}

TEST(StartGame, ShowsAFullClockAndNoScore) {
  GameRig rig;
  rig.prepare(4);
  rig.game.score = 12;
  rig.game.timeLeft = 3;
  startGame(rig.program);
  EXPECT_EQ(rig.game.score, 0);
  EXPECT_EQ(rig.game.timeLeft, 150);
  EXPECT_EQ(rig.cells(5, 67, 11), "Tijd  : 150");
  EXPECT_EQ(rig.cells(8, 67, 11), "Score :   0");
}

TEST(ChooseNextPlace, AnnouncesWithThreeTonesAndResetsFoundFlag) {
  GameRig rig;
  rig.prepare(2);
  startGame(rig.program);
  rig.game.foundFlag = 1;
  rig.game.lastKey = keyLeft;
  const std::size_t before = rig.host.tones().size();
  chooseNextPlace(rig.program);

  const auto& tones = rig.host.tones();
  ASSERT_EQ(tones.size(), before + 3);
  const int expected[] = {500, 700, 500};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tones[before + i].frequency, expected[i]);
    EXPECT_EQ(tones[before + i].ticks, 2);
  }
  EXPECT_EQ(rig.game.foundFlag, 0);
  EXPECT_EQ(rig.game.lastKey, keyLeft);
  EXPECT_EQ(rig.cells(20, 62, 9), "Wijs aan:");
}

struct DrainCase {
  const char* name;
  std::vector<KeyCode> typed;  // during the announcement tones
  int escapeFlag;
  std::size_t keysLeft;
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const DrainCase& c, std::ostream* out) { *out << c.name; }

class AnnouncementDrain : public ::testing::TestWithParam<DrainCase> {};

// Keys typed before the new place is named are thrown away; an ESC among them sets
// escapeFlag and leaves the keys after it for the search loop.
TEST_P(AnnouncementDrain, EmptiesTheBufferUpToAnEscape) {
  GameRig rig;
  rig.prepare(1);
  startGame(rig.program);
  for (const KeyCode& key : GetParam().typed) rig.typeNow(key);
  chooseNextPlace(rig.program);
  EXPECT_EQ(rig.game.escapeFlag, GetParam().escapeFlag);
  EXPECT_EQ(rig.screen.keysWaiting(), GetParam().keysLeft);
  EXPECT_TRUE(rig.game.lastKey.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AnnouncementDrain,
                         ::testing::Values(DrainCase{"letters", {KeyCode("a"), keyLeft, KeyCode("b")}, 0, 0},
                                           DrainCase{"escapeFirst", {keyEscape, KeyCode("a"), keyRight}, 1, 2},
                                           DrainCase{"escapeLast", {KeyCode("a"), keyEscape}, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zed::testing
