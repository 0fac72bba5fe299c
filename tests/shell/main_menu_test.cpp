// The title screen: layout, the 500 dots and the keys that choose.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "machine/runtime_functions.h"
#include "machine/world_window.h"
#include "shell/credits.h"
#include "shell/main_menu.h"
#include "support/display_probe.h"
#include "support/program_part.h"

namespace zed::testing {
namespace {

// Runs the menu alone on a machine already in graphics mode, with two views of the screen:
// firstPoll is the picture before any dot is drawn, which makes exact pixel counts possible, and
// display() is the live one.
class TitleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    enterGraphicsMode(run);
    keepDisplayAtFirstPoll(run, firstPoll);
  }
  // True means the menu returned by itself, as after "1"; false means it was still waiting when
  // the time was up. Choosing "9" gives neither, since it leaves as a ProgramEnd exception.
  bool showUntil(double seconds) {
    return runPart(run, seconds, [this] { showMainMenu(run.program); });
  }
  const Framebuffer& display() const { return run.host.display(); }

  ProgramRun run;
  std::optional<Framebuffer> firstPoll;
};

TEST_F(TitleScreen, TextsFrameAndInterior) {
  run.host.typeKey(0.5, "1");
  ASSERT_TRUE(showUntil(5));
  ASSERT_TRUE(firstPoll);
  const Framebuffer& d = *firstPoll;

  struct Text {
    int row, column;
    std::string_view text;
  };
  // The row decides how an entry is counted below: rows up to 9 stand inside the frame, later ones
  // are choices.
  const Text texts[] = {{7, 30, "  Z E D I V I D U D  "},   {9, 29, titleCredit},
                        {15, 30, "1. Plaatsenspel spelen"}, {16, 30, "2. Instrukties"},
                        {17, 30, "9. Einde programma"},     {20, 33, "MAAK UW KEUZE"}};
  for (const Text& t : texts) EXPECT_EQ(textAt(d, t.row, t.column, t.text.size()), t.text) << t.row;

  const PixelRect frame{160, 30, 479, 90}, interior{192, 40, 447, 80};
  // The whole band between the two rectangles must be lit: 320 x 61 less 256 x 41, so 19520 -
  // 10496 = 9024 pixels.
  EXPECT_EQ(litPixels(d, frame) - litPixels(d, interior), frame.area() - interior.area());
  // Inside: only the title and the credit; outside the frame: only the choices.
  const int title = litPixels(d, cellsOf(7, 30, 21)), credit = litPixels(d, cellsOf(9, 29, 24));
  EXPECT_GT(title, 0);
  EXPECT_GT(credit, 0);
  // Equal counts rule out stray pixels, because anything lit between the two texts would raise
  // only the left side.
  EXPECT_EQ(litPixels(d, interior), title + credit);
  int choices = 0;
  for (const Text& t : texts)
    if (t.row > 9) choices += litPixels(d, cellsOf(t.row, t.column, t.text.size()));
  EXPECT_EQ(litPixels(d, wholeScreen(d)), litPixels(d, frame) + choices);

  // "1" hands the screen on as it stands, with its window in force.
  EXPECT_EQ(textAt(display(), 15, 30, 22), "1. Plaatsenspel spelen");
  ASSERT_TRUE(run.screen.window());
  const WorldWindow& w = *run.screen.window();
  EXPECT_EQ(std::make_tuple(w.x1, w.y1, w.x2, w.y2, w.screenVariant),
            std::make_tuple(0.0, 0.0, 1000.0, 500.0, false));
}

TEST_F(TitleScreen, FiveHundredDotsOverTheWholeScreenThenNone) {
  // Copied before the menu runs, so that it replays the same numbers the menu is about to draw.
  RandomSequence random{run.screen.randomState()};
  EXPECT_FALSE(showUntil(3));
  ASSERT_TRUE(firstPoll);

  const WorldWindow w = makeWorldWindow(0, 0, 1000, 500, false, 639, 199);
  // A set, because the screen gains fewer than 500 pixels when two dots share one or a dot lands
  // on lit text.
  std::set<std::pair<long, long>> fresh;  // dots on pixels that were dark
  for (int i = 0; i < 500; ++i) {
    // x takes the first number of each pair and y the second; swapping these lines would replay
    // other points.
    const std::int16_t x = roundToInt(random.next() * 1000.0f);
    const std::int16_t y = roundToInt(random.next() * 500.0f);
    const long px = mapX(w, x), py = mapY(w, y);
    ASSERT_TRUE(px >= 0 && px <= 639 && py >= 0 && py <= 199);
    EXPECT_EQ(display().pixel(px, py), 1) << px << "," << py;
    if (firstPoll->pixel(px, py) == 0) fresh.insert({px, py});
  }
  // The run goes on to 3 seconds, so an equal state also shows that the waiting menu draws no
  // further numbers.
  EXPECT_EQ(run.screen.randomState(), random.state) << "500 dots, two random numbers each, and no more";
  EXPECT_EQ(litPixels(display(), wholeScreen(display())) - litPixels(*firstPoll, wholeScreen(*firstPoll)),
            static_cast<int>(fresh.size()));
  EXPECT_TRUE(run.host.tones().empty());
}

// Every key that is not a choice sounds 200 Hz for 2 ticks and changes nothing else.
TEST_F(TitleScreen, WrongKeysBeepOnce) {
  const KeyCode wrong[] = {"0",   "3",     "8",     "a",      " ",   keyEscape,
                           keyUp, keyDown, keyLeft, keyRight, keyF1, extendedKey(60)};
  double at = 0.5;
  // The time advances before each key, so the twelve keys come from 0.7 to 2.9 seconds and the
  // closing "1" at 3.9.
  for (const KeyCode& key : wrong) run.host.typeKey(at += 0.2, key);
  run.host.typeKey(at + 1, "1");
  ASSERT_TRUE(showUntil(10));
  ASSERT_EQ(run.host.tones().size(), std::size(wrong));
  for (const ToneRecord& tone : run.host.tones()) {
    EXPECT_EQ(tone.frequency, 200);
    EXPECT_EQ(tone.ticks, 2);
  }
  EXPECT_EQ(textAt(display(), 20, 33, 13), "MAAK UW KEUZE");
}

TEST_F(TitleScreen, NineEndsTheProgramOnAClearedTextScreen) {
  run.host.typeKey(0.5, "9");
  // The exception has to pass through showUntil; a normal return, whether true or false, reaches
  // FAIL.
  try {
    showUntil(5);
    FAIL() << "the program did not end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(display().mode, 0);
  EXPECT_TRUE(gridIsBlank(display()));
  EXPECT_EQ(std::make_pair(display().textForeground, display().textBackground), std::make_pair(7, 0));
  EXPECT_TRUE(run.host.tones().empty());
}

// After the instructions the title screen is drawn afresh, its dots counted from 0.
TEST_F(TitleScreen, TwoShowsTheInstructionsThenAFreshTitleScreen) {
  RandomSequence random{run.screen.randomState()};
  run.host.typeKey(1.0, "2");
  run.host.typeKey(2.0, keyEscape);
  std::string heading;
  run.host.at(1.5, [&] { heading = textAt(display(), 4, 34, 11); });
  EXPECT_FALSE(showUntil(4));
  EXPECT_EQ(heading, "INSTRUKTIES");
  EXPECT_EQ(textAt(display(), 15, 30, 22), "1. Plaatsenspel spelen");
  // The heading's cells must be empty again, which shows that the new title screen was not drawn
  // over the instructions.
  EXPECT_EQ(textAt(display(), 4, 34, 11), std::string(11, ' '));
  // Each drawing of the title screen takes 500 x 2 numbers, so two take 2000. This holds only if
  // the first 500 dots are done before "2" arrives at 1.0 seconds and the instructions draw no
  // random numbers.
  for (int i = 0; i < 2 * 1000; ++i) random.next();
  EXPECT_EQ(run.screen.randomState(), random.state);
  EXPECT_TRUE(run.host.tones().empty());
}

// Keys typed before the screen stood are not choices.
TEST_F(TitleScreen, KeysTypedEarlierAreDiscarded) {
  // Had "1" counted, showUntil would return true; had "2" counted, the prompt checked below would
  // have given way to the instructions.
  run.host.typeKey(0, "1");
  run.host.typeKey(0, "2");
  EXPECT_FALSE(showUntil(2));
  EXPECT_EQ(textAt(display(), 20, 33, 13), "MAAK UW KEUZE");
  EXPECT_TRUE(run.host.tones().empty());
}

}  // namespace
}  // namespace zed::testing
