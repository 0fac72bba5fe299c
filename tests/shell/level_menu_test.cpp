// The level menu over the title screen: its texts, the dots in the corner, the keys.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <utility>

#include "machine/runtime_functions.h"
#include "machine/world_window.h"
#include "shell/level_menu.h"
#include "shell/main_menu.h"
#include "support/display_probe.h"
#include "support/program_part.h"

namespace zed::testing {
namespace {

// The title screen answered with "1" at 0.5 s; the level menu follows.
class LevelMenu : public ::testing::Test {
 protected:
  explicit LevelMenu(DisplayCard card = DisplayCard::cga) : run(machineWith(card)) {}
  void SetUp() override {
    enterGraphicsMode(run);
    run.host.typeKey(0.5, "1");
    ASSERT_TRUE(runPart(run, 1, [this] { showMainMenu(run.program); }));
    titleScreen = display();
    startState = run.screen.randomState();
    keepDisplayAtFirstPoll(run, firstPoll);
  }
  bool chooseUntil(double seconds) {
    return runPart(run, seconds, [this] { chooseLevel(run.program); });
  }
  const Framebuffer& display() const { return run.host.display(); }

  ProgramRun run;
  Framebuffer titleScreen;
  std::uint32_t startState = 0;
  std::optional<Framebuffer> firstPoll;
};

TEST_F(LevelMenu, ChoicesWrittenOverTheTitleScreen) {
  run.host.typeKey(1.5, "5");
  ASSERT_TRUE(chooseUntil(5));
  ASSERT_TRUE(firstPoll);
  const Framebuffer& d = *firstPoll;
  EXPECT_EQ(textAt(d, 15, 18, 46), "1. Niveau 1      4. Niveau 4      7. Niveau 7 ");
  EXPECT_EQ(textAt(d, 16, 18, 46), "2. Niveau 2      5. Niveau 5      8. Niveau 8 ");
  EXPECT_EQ(textAt(d, 17, 18, 46), "3. Niveau 3      6. Niveau 6      9. Niveau 9 ");
  EXPECT_EQ(textAt(d, 18, 52, 12), "0. Niveau 10");
  EXPECT_EQ(textAt(d, 20, 33, 18), "MAAK UW KEUZE     ");
  // The written blanks wipe whatever dots lay in their cells.
  EXPECT_EQ(litPixels(d, cellsOf(18, 18, 34)), 0);
  EXPECT_EQ(litPixels(d, cellsOf(20, 46, 5)), 0);
  // Above the choices (frame, title, credit and dots) nothing changed.
  const PixelRect above{0, 0, 639, 8 * 14 - 1};
  for (int y = above.top; y <= above.bottom; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(d.pixel(x, y), titleScreen.pixel(x, y)) << x << "," << y;
}

struct KeyCase {
  const char* name;
  KeyCode key;
  int level;  // the level chosen; 4 (the level before) when none is
  int escapeFlag;
  int tones;
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class LevelKeys : public LevelMenu, public ::testing::WithParamInterface<KeyCase> {};

// A wrong key beeps and is followed by "7", which then chooses.
TEST_P(LevelKeys, ChoosesOrBeeps) {
  const KeyCase& c = GetParam();
  run.program.game.level = 4;
  run.host.typeKey(1.5, c.key);
  run.host.typeKey(2.5, "7");
  ASSERT_TRUE(chooseUntil(5));
  EXPECT_EQ(run.program.game.level, c.level);
  EXPECT_EQ(run.program.game.escapeFlag, c.escapeFlag);
  ASSERT_EQ(run.host.tones().size(), static_cast<std::size_t>(c.tones));
  for (const ToneRecord& tone : run.host.tones())
    EXPECT_EQ(std::make_pair(tone.frequency, tone.ticks), std::make_pair(200, 2.0));
}

INSTANTIATE_TEST_SUITE_P(Keys, LevelKeys,
                         ::testing::Values(KeyCase{"Zero", "0", 10, 0, 0}, KeyCase{"One", "1", 1, 0, 0},
                                           KeyCase{"Five", "5", 5, 0, 0}, KeyCase{"Nine", "9", 9, 0, 0},
                                           KeyCase{"Escape", keyEscape, 4, 1, 0},
                                           KeyCase{"SlashBelowZero", "/", 7, 0, 1},
                                           KeyCase{"ColonAboveNine", ":", 7, 0, 1}, KeyCase{"Letter", "a", 7, 0, 1},
                                           KeyCase{"NulByte", KeyCode(1, '\0'), 7, 0, 1},
                                           KeyCase{"Up", keyUp, 7, 0, 1}, KeyCase{"F1", keyF1, 7, 0, 1},
                                           KeyCase{"ExtendedZero", extendedKey('0'), 7, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys typed with or after the "1", before the menu stood, are not choices.
TEST_F(LevelMenu, KeysTypedEarlierAreDiscarded) {
  run.host.typeKey(0, "5");  // typed while the menu was being written
  run.host.typeKey(1.5, "8");
  ASSERT_TRUE(chooseUntil(5));
  EXPECT_EQ(run.program.game.level, 8);
}

struct CornerCase {
  const char* name;
  DisplayCard card;
  int lastX, lastY;
  PixelRect corner;
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.name; }

class LevelDots : public LevelMenu, public ::testing::WithParamInterface<CornerCase> {
 protected:
  LevelDots() : LevelMenu(GetParam().card) {}
};

// 500 attempts around the window's origin: only those from (0, 0) upward show, in the
// lower-left corner; then the menu only polls.
TEST_P(LevelDots, OnlyInTheLowerLeftCorner) {
  const CornerCase& c = GetParam();
  EXPECT_FALSE(chooseUntil(3));
  ASSERT_TRUE(firstPoll);

  RandomSequence random{startState};
  const WorldWindow w = makeWorldWindow(0, 0, 1000, 500, false, c.lastX, c.lastY);
  std::set<std::pair<long, long>> shown;
  for (int i = 0; i < 500; ++i) {
    const std::int16_t x = roundToInt(random.next() * 570.0f - 285.0f);
    const std::int16_t y = roundToInt(random.next() * 172.0f - 86.0f);
    const long px = mapX(w, x), py = mapY(w, y);
    if (px >= 0 && px <= c.lastX && py >= 0 && py <= c.lastY) shown.insert({px, py});
  }
  EXPECT_EQ(run.screen.randomState(), random.state);
  EXPECT_GT(shown.size(), 60u);
  EXPECT_LT(shown.size(), 200u);

  int changed = 0;
  for (int y = 0; y <= c.lastY; ++y)
    for (int x = 0; x <= c.lastX; ++x) {
      if (display().pixel(x, y) == firstPoll->pixel(x, y)) continue;
      ++changed;
      EXPECT_EQ(display().pixel(x, y), 1);
      EXPECT_TRUE(shown.count({x, y})) << x << "," << y;
      EXPECT_TRUE(x >= c.corner.left && x <= c.corner.right && y >= c.corner.top && y <= c.corner.bottom)
          << x << "," << y;
    }
  EXPECT_GT(changed, 0);
  EXPECT_TRUE(run.host.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelDots,
                         ::testing::Values(CornerCase{"Mode2", DisplayCard::cga, 639, 199, {0, 165, 182, 199}},
                                           CornerCase{"Mode3", DisplayCard::hercules, 719, 347, {0, 287, 205, 347}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zed::testing
