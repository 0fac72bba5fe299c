// Start-up on each display card: the mode chosen, the sprites, the driver message.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>
#include <vector>

#include "shell/startup.h"
#include "support/display_probe.h"
#include "support/program_part.h"

namespace zed::testing {
namespace {

// The lit pixels of each row of a sprite, and whether they form one run.
std::vector<int> rowCounts(const Sprite& s) {
  std::vector<int> counts;
  for (int y = 0; y < s.height; ++y) {
    int n = 0;
    for (int x = 0; x < s.width; ++x) n += s.at(x, y);
    counts.push_back(n);
  }
  return counts;
}

bool rowsAreCentredRuns(const Sprite& s) {
  for (int y = 0; y < s.height; ++y) {
    int first = -1, last = -1, n = 0;
    for (int x = 0; x < s.width; ++x)
      if (s.at(x, y)) {
        if (first < 0) first = x;
        last = x;
        ++n;
      }
    if (n > 0 && (last - first + 1 != n || first + last != s.width - 1 - (s.width % 2 == 0))) return false;
  }
  return true;
}

struct CardCase {
  const char* name;
  DisplayCard card;
  int mode;
  int spriteWidth, spriteHeight;
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const CardCase& c, std::ostream* out) { *out << c.name; }

class GraphicsStart : public ::testing::TestWithParam<CardCase> {};

TEST_P(GraphicsStart, ChoosesTheModeAndBuildsTheSprites) {
  const CardCase& c = GetParam();
  ProgramRun run(machineWith(c.card));
  ASSERT_TRUE(runPart(run, 5, [&] { startUp(run.program); }));
  const Framebuffer& d = run.host.display();
  EXPECT_EQ(d.mode, c.mode);
  EXPECT_EQ(run.program.modeError, 0);
  // Neither sprite is left on the screen.
  EXPECT_EQ(litPixels(d, wholeScreen(d)), 0);
  ASSERT_TRUE(run.screen.window());
  const WorldWindow& w = *run.screen.window();
  EXPECT_EQ(std::make_tuple(w.x1, w.y1, w.x2, w.y2, w.screenVariant),
            std::make_tuple(loadingWindowLeft, loadingWindowBottom, loadingWindowRight, loadingWindowTop, false));

  for (const Sprite* s : {&run.program.crossSprite, &run.program.discSprite}) {
    EXPECT_EQ(std::make_pair(s->width, s->height), std::make_pair(c.spriteWidth, c.spriteHeight));
  }
  // The cross: both diagonals of the square, corner to corner.
  const Sprite& cross = run.program.crossSprite;
  const int right = cross.width - 1, bottom = cross.height - 1;
  EXPECT_TRUE(cross.at(0, 0) && cross.at(right, 0) && cross.at(0, bottom) && cross.at(right, bottom));
  // The disc: filled, each row one run around the middle.
  EXPECT_TRUE(rowsAreCentredRuns(run.program.discSprite));
  if (c.mode == 2) {
    EXPECT_EQ(rowCounts(run.program.discSprite), (std::vector<int>{0, 3, 7, 9, 7, 3, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, GraphicsStart,
                         ::testing::Values(CardCase{"Colour", DisplayCard::cga, 2, 11, 7},
                                           CardCase{"Monochrome", DisplayCard::hercules, 3, 12, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartUp, ReseedsFromTheClock) {
  auto stateAfterStart = [](double timeOfDay) {
    ProgramRun run(machineWith(DisplayCard::cga, timeOfDay));
    runPart(run, 5, [&] { startUp(run.program); });
    return run.screen.randomState();
  };
  EXPECT_NE(stateAfterStart(9 * 3600.0), randomStartState);
  EXPECT_NE(stateAfterStart(9 * 3600.0), stateAfterStart(17 * 3600.0 + 1234.5));
}

const char* const driverMessage[] = {
    "V\xA2\xA2rdat U dit programma start moet U eerst het programma ZOKHERC.COM",
    "draaien (aanpassing voor Hercules videosysteem).",
    "Het programma ZOKHERC.COM staat op de originele diskette bij dit programma.",
};

struct DriverCase {
  const char* name;
  double startTimeOfDay;
  std::vector<KeyCode> keys;  // typed one a second from 1 s on
  double endsAfter, endsBefore;
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const DriverCase& c, std::ostream* out) { *out << c.name; }

class DriverMessage : public ::testing::TestWithParam<DriverCase> {};

// Without a graphics mode: the message on the text screen, a wait of more than 10 s that
// no key shortens, a cleared screen, exit 0. A clock passing midnight ends the wait early.
TEST_P(DriverMessage, ShownThenTheProgramEnds) {
  const DriverCase& c = GetParam();
  ProgramRun run(machineWith(DisplayCard::text, c.startTimeOfDay));
  for (std::size_t i = 0; i < c.keys.size(); ++i) run.host.typeKey(1.0 + i, c.keys[i]);
  std::string shown;
  int modeShown = -1;
  run.host.at(4.5, [&] {
    shown = gridDump(run.host.display());
    modeShown = run.host.display().mode;
  });

  EXPECT_EQ(run.runUntil(60), 0);
  EXPECT_GT(run.host.now(), c.endsAfter);
  EXPECT_LT(run.host.now(), c.endsBefore);

  std::string expected;
  for (int row = 1; row <= textRows; ++row) {
    std::string line = row <= 3 ? driverMessage[row - 1] : "";
    expected += line + std::string(textColumns - line.size(), ' ') + "\n";
  }
  EXPECT_EQ(modeShown, 0);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(run.program.modeError, 5);
  const Framebuffer& d = run.host.display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_TRUE(gridIsBlank(d)) << gridDump(d);
  EXPECT_EQ(std::make_pair(d.textForeground, d.textBackground), std::make_pair(7, 0));
  EXPECT_TRUE(run.host.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, DriverMessage,
    ::testing::Values(DriverCase{"NoKeys", 12 * 3600.0, {}, 10.0, 10.2},
                      DriverCase{"KeysPressed", 12 * 3600.0, {"1", "9", keyEscape, keyUp, "2", "x"}, 10.0, 10.2},
                      DriverCase{"PastMidnight", 23 * 3600.0 + 59 * 60 + 55, {}, 4.9, 5.2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zed::testing
