#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "game/search_loop.h"
#include "game/target_selection.h"
#include "replay/autoplay.h"
#include "support/game_rig.h"
#include "support/steering.h"

namespace zed::testing {
namespace {

struct Offset {
  int dx, dy;
  friend bool operator==(Offset, Offset) = default;
  friend std::ostream& operator<<(std::ostream& os, Offset o) { return os << "(" << o.dx << "," << o.dy << ")"; }
};

// Records every position the cross takes, as offsets from where it started.
std::vector<Offset> recordCursor(GameRig& rig, std::vector<TimedKey> keys) {
  std::vector<Offset> trace;
  auto typed = std::make_shared<bool>(false);
  rig.onPoll([&rig, &trace, typed, keys = std::move(keys)] {
    if (!*typed) {
      *typed = true;
      for (const TimedKey& k : keys) rig.host.typeKey(rig.host.now() + k.after, k.key);
    }
    const Offset at{rig.game.cursor.x - startPoint.x, rig.game.cursor.y - startPoint.y};
    if (trace.empty() || !(trace.back() == at)) trace.push_back(at);
  });
  rig.play(1);
  return trace;
}

struct StepCase {
  const char* name;
  std::vector<TimedKey> keys;  // an ESC follows at 1.5 s
  std::vector<Offset> trace;
  std::size_t shortTones;  // 400 Hz
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class Steps : public ::testing::TestWithParam<StepCase> {};

// Single steps, fast steps for the same arrow read again within 0.23 s, and any
// other key in between making the next arrow a single step again.
TEST_P(Steps, MoveTheCrossByOneOrFive) {
  GameRig rig;
  std::vector<TimedKey> keys = GetParam().keys;
  keys.push_back({1.5, keyEscape});
  EXPECT_EQ(recordCursor(rig, keys), GetParam().trace);
  EXPECT_EQ(rig.tonesAt(400).size(), GetParam().shortTones);
  for (const ToneRecord& tone : rig.tonesAt(400)) EXPECT_EQ(tone.ticks, 1);
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_TRUE(rig.mapUnchanged()) << "a cross is left on the map";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Steps,
    ::testing::Values(
        StepCase{"leftThenRight", {{0.5, keyLeft}, {0.55, keyRight}}, {{0, 0}, {-1, 0}, {0, 0}}, 0},
        StepCase{"twoLeftsQuick", {{0.5, keyLeft}, {0.6, keyLeft}}, {{0, 0}, {-1, 0}, {-6, 0}}, 0},
        StepCase{"twoLeftsSlow", {{0.5, keyLeft}, {0.8, keyLeft}}, {{0, 0}, {-1, 0}, {-2, 0}}, 0},
        StepCase{"heldRight",
                 {{0.5, keyRight}, {0.52, keyRight}, {0.54, keyRight}, {0.56, keyRight}},
                 {{0, 0}, {1, 0}, {6, 0}, {11, 0}, {16, 0}},
                 0},
        StepCase{"upUpDown", {{0.5, keyUp}, {0.55, keyUp}, {0.6, keyDown}}, {{0, 0}, {0, 1}, {0, 6}, {0, 5}}, 0},
        StepCase{
            "letterBetween", {{0.5, keyLeft}, {0.55, KeyCode("a")}, {0.6, keyLeft}}, {{0, 0}, {-1, 0}, {-2, 0}}, 1},
        StepCase{"letterOnly", {{0.5, KeyCode("q")}}, {{0, 0}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
  const char* name;
  KeyCode arrow;
  int limit;  // the last coordinate the cross can reach
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class CursorRange : public ::testing::TestWithParam<EdgeCase> {};

// Held down, the arrow runs the cross up to the edge in fast steps; single steps then
// take it to the last coordinate inside the range, and no further.
TEST_P(CursorRange, StopsInsideTheEdge) {
  GameRig rig;
  const bool alongX = GetParam().arrow == keyLeft || GetParam().arrow == keyRight;
  int polls = 0;
  double lastSingle = 0;
  int singles = 0;
  int furthest = 0;
  rig.onPoll([&] {
    const int at = alongX ? rig.game.cursor.x : rig.game.cursor.y;
    const int from = alongX ? startPoint.x : startPoint.y;
    furthest = std::max(furthest, std::abs(at - from));
    if (++polls <= 200) {
      rig.typeNow(GetParam().arrow);
    } else if (singles < 8) {
      if (rig.host.now() - lastSingle > 0.4) {
        rig.typeNow(GetParam().arrow);
        lastSingle = rig.host.now();
        ++singles;
      }
    } else {
      rig.typeNow(keyEscape);
    }
  });
  rig.play(2);
  const int end = alongX ? rig.game.cursor.x : rig.game.cursor.y;
  const int from = alongX ? startPoint.x : startPoint.y;
  EXPECT_EQ(end, GetParam().limit);
  EXPECT_EQ(furthest, std::abs(GetParam().limit - from));
  EXPECT_EQ(alongX ? rig.game.cursor.y : rig.game.cursor.x, alongX ? startPoint.y : startPoint.x);
}

INSTANTIATE_TEST_SUITE_P(Edges, CursorRange,
                         ::testing::Values(EdgeCase{"east", keyRight, 739}, EdgeCase{"west", keyLeft, 331},
                                           EdgeCase{"north", keyUp, 5369}, EdgeCase{"south", keyDown, 5071}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fast step that would leave the range is dropped whole, not cut short.
TEST(CursorRange, DropsAWholeFastStepAtTheEdge) {
  GameRig rig;
  Steering steer(rig);
  steer.aimAt({737, startPoint.y});
  std::vector<std::pair<int, int>> afterArrival;  // x and stepX at each poll
  bool arrived = false;
  rig.onPoll([&] {
    if (!arrived) {
      arrived = steer.poll();
      if (!arrived) return;
      // The last single Right was read just now, so this one is a fast step.
      rig.typeNow(keyRight);
      for (double t : {0.4, 0.8, 1.2}) rig.host.typeKey(rig.host.now() + t, keyRight);
      rig.host.typeKey(rig.host.now() + 1.6, keyEscape);
      return;
    }
    if (afterArrival.empty() || afterArrival.back().first != rig.game.cursor.x ||
        afterArrival.back().second != rig.game.stepX)
      afterArrival.emplace_back(rig.game.cursor.x, rig.game.stepX);
  });
  rig.play(1);
  const std::vector<std::pair<int, int>> expected = {{737, 5}, {738, 1}, {739, 1}};
  EXPECT_EQ(afterArrival, expected);
}

struct FindCase {
  int offsetX, offsetY;  // the goal, from the target on the side the cross comes from
  bool found;            // then at the goal, the first position 8 off in y on the way in
};

class FindDistance : public ::testing::TestWithParam<FindCase> {};

// The place counts as found with the cross within 8 units on both axes, at the first
// such position on the way in; at level 7 a find is worth 7 points. The autoplayer's
// fast steps may end up to 2 units past its goal, so it is steered to a point 5 units
// further out in y, and from there single steps along y bring the cross to the goal.
TEST_P(FindDistance, FindsWithinEightOnBothAxes) {
  constexpr int approach = 5;
  GameRig rig;
  Steering steer(rig, GetParam().offsetX, GetParam().offsetY + approach);
  std::optional<MapPoint> foundAt;
  rig.host.onTone([&](const ToneRecord& tone) {
    if (tone.frequency == 300 && !foundAt) foundAt = rig.game.cursor;
  });
  std::optional<MapPoint> firstTarget, firstCursor;
  int sideX = 0, sideY = 0;
  bool approached = false;
  std::optional<double> lastSingle;
  rig.onPoll([&] {
    if (!firstTarget) {
      firstTarget = rig.game.target, firstCursor = rig.game.cursor;
      sideX = firstCursor->x > firstTarget->x ? 1 : -1;
      sideY = firstCursor->y > firstTarget->y ? 1 : -1;
    }
    if (rig.game.target != *firstTarget) return rig.typeNow(keyEscape);
    if (!approached && !(approached = steer.poll())) return;
    if (rig.game.cursor.y == firstTarget->y + sideY * GetParam().offsetY) return rig.typeNow(keyEscape);
    if (lastSingle && rig.host.now() - *lastSingle < replay::surelySlowAfter) return;
    rig.typeNow(sideY > 0 ? keyDown : keyUp);
    lastSingle = rig.host.now();
  });
  rig.play(7);
  ASSERT_TRUE(firstTarget.has_value());
  const MapPoint goal{static_cast<std::int16_t>(firstTarget->x + sideX * GetParam().offsetX),
                      static_cast<std::int16_t>(firstTarget->y + sideY * GetParam().offsetY)};
  if (GetParam().found) {
    ASSERT_TRUE(foundAt.has_value());
    const MapPoint expected{goal.x, static_cast<std::int16_t>(firstTarget->y + sideY * 8)};
    EXPECT_EQ(*foundAt, expected);
    EXPECT_EQ(rig.game.score, 7);
  } else {
    EXPECT_FALSE(foundAt.has_value());
    EXPECT_EQ(rig.game.cursor, goal);
    EXPECT_EQ(rig.game.score, 0);
    EXPECT_EQ(rig.game.foundFlag, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, FindDistance,
                         ::testing::Values(FindCase{8, 8, true}, FindCase{9, 8, false}, FindCase{8, 9, false},
                                           FindCase{9, 0, false}, FindCase{0, 8, true}, FindCase{3, 8, true}));

TEST(StopKey, EscapeAtTheFirstPollEndsTheGameAtOnce) {
  GameRig rig;
  rig.onPoll([&] { rig.typeNow(keyEscape); });
  rig.play(5);
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_EQ(rig.game.score, 0);
  EXPECT_EQ(rig.game.timeLeft, 150);
  EXPECT_EQ(rig.game.cursor, startPoint);
  EXPECT_EQ(rig.game.lastKey, keyEscape);
  EXPECT_TRUE(rig.mapUnchanged()) << "a cross is left on the map";
}

// An ESC taken out of the buffer while the place is named ends the game only at the
// next move; until then other keys are answered as usual and the clock runs.
TEST(StopKey, EscapeFromTheAnnouncementActsAtTheNextMove) {
  GameRig rig;
  rig.typeNow(keyEscape);
  rig.typeNow(KeyCode("b"));
  rig.typeFromFirstPoll({{1.3, keyLeft}});
  rig.play(1);
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_EQ(rig.tonesAt(400).size(), 1u);
  EXPECT_EQ(rig.game.timeLeft, 148);
  EXPECT_EQ(rig.game.cursor, startPoint) << "the move is not made";
  EXPECT_TRUE(rig.mapUnchanged());
}

TEST(GameClock, TicksAtTheFirstCheckOfAGame) {
  GameRig rig;
  int polls = 0;
  std::vector<std::string> shown;
  rig.onPoll([&] {
    shown.push_back(rig.cells(5, 67, 11));
    if (++polls == 3) rig.typeNow(keyEscape);
  });
  rig.play(1);
  EXPECT_EQ(shown, (std::vector<std::string>{"Tijd  : 150", "Tijd  : 149", "Tijd  : 149"}));
  const auto ticks = rig.tonesAt(100);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].ticks, 0.5);
}

// Only a poll that finds no key, or a key without meaning, checks the clock: arrows
// that follow each other at every poll hold it.
TEST(GameClock, RunsOnlyWhenAPollFindsNoArrow) {
  struct Case {
    KeyCode key;
    int timeLeft;
  };
  for (const Case& c : {Case{keyLeft, 150}, Case{KeyCode("x"), 147}, Case{KeyCode(), 147}}) {
    GameRig rig;
    double start = -1;
    rig.onPoll([&] {
      if (start < 0) start = rig.host.now();
      if (rig.host.now() - start > 2.5) return rig.typeNow(keyEscape);
      if (!c.key.empty()) rig.typeNow(c.key);
    });
    rig.play(1);
    EXPECT_EQ(rig.game.timeLeft, c.timeLeft) << "key " << c.key;
  }
}

// Time spent in the help blinks costs at most one second, taken at the next check;
// the clock does not catch up on the rest.
TEST(GameClock, CountsAtMostOneSecondPerCheck) {
  GameRig rig;
  std::set<std::int16_t> afterHelp;
  double helpEnded = -1;
  rig.onPoll([&, typed = false]() mutable {
    if (!typed) rig.host.typeKey(rig.host.now() + 0.1, keyF1), typed = true;
    if (rig.game.lastKey != keyF1) return;
    if (helpEnded < 0) helpEnded = rig.host.now();
    afterHelp.insert(rig.game.timeLeft);
    if (rig.host.now() - helpEnded > 0.5) rig.typeNow(keyEscape);
  });
  rig.play(1);
  EXPECT_EQ(afterHelp, std::set<std::int16_t>{148})
      << "150, one tick at the first check and one after the 2 s of blinks";
}

}  // namespace
}  // namespace zed::testing
