// The instructions page: texts, the two rules, and waiting for ESC.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "shell/credits.h"
#include "shell/instructions.h"
#include "support/display_probe.h"
#include "support/program_part.h"

namespace zed::testing {
namespace {

class Instructions : public ::testing::Test {
 protected:
  void SetUp() override {
    enterGraphicsMode(run);
    // The copy is taken when the program first looks for a key, which is when the page is
    // complete. The tests look at this copy, as the display may change afterwards.
    keepDisplayAtFirstPoll(run, firstPoll);
  }
  // True when the page was left within the given time, false when it was still waiting for a key
  // at the end of it.
  bool showUntil(double seconds) {
    return runPart(run, seconds, [this] { showInstructions(run.program); });
  }
  const Framebuffer& display() const { return run.host.display(); }

  ProgramRun run;
  std::optional<Framebuffer> firstPoll;
};

TEST_F(Instructions, PageBetweenTwoRules) {
  // Without this key the page would wait on and showUntil would give false.
  run.host.typeKey(1, keyEscape);
  ASSERT_TRUE(showUntil(5));
  ASSERT_TRUE(firstPoll);
  const Framebuffer& d = *firstPoll;

  struct Text {
    int row, column;
    std::string_view text;
  };
  const Text texts[] = {
      {1, 3, "NEDERLAND"},
      {1, 67, instructionsCredit},
      {4, 34, "INSTRUKTIES"},
      {6, 6, "De bedoeling van dit spel is, dat U in een tijd van 150 seconden zo veel"},
      {7, 6, "mogelijk plaatsen op de kaart van Nederland aanwijst."},
      {9, 6, "Rechtsonder op het scherm wordt de aan te wijzen plaats genoemd."},
      {10, 6, "Beweeg het kruisje op het scherm met behulp van de pijltjestoetsen zo"},
      {11, 6, "snel mogelijk naar de juiste plaats op de kaart."},
      {12, 6, "Zodra U dicht genoeg bij de juiste plaats bent, licht de gezochte plaats"},
      {13, 6, "op, en kunt U de volgende plaats gaan opzoeken."},
      {15, 6, "Als U een plaats niet kunt vinden, kunt U met de toets F1 de hulp van de"},
      {16, 6, "computer inroepen. Uw score wordt dan echter gehalveerd."},
      {18, 6, "Er kan gespeeld worden op tien verschillende moeilijkheidsniveau's."},
      {19, 6, "U verdient per gevonden plaats net zo veel punten, als het niveau waarop"},
      {20, 6, "U speelt."},
      {22, 6, "Het spel kan tussentijds gestopt worden met de ESCAPE-toets."},
      {25, 3, "Druk op ESCAPE"},
  };
  int textPixels = 0;
  for (const Text& t : texts) {
    // Each text stands where it was put, whole, with blanks before and after it.
    EXPECT_EQ(textAt(d, t.row, t.column - 1, t.text.size() + 2), " " + std::string(t.text) + " ") << t.row;
    // The lit dots of all texts are added up, for the check on the whole screen at the end.
    textPixels += litPixels(d, cellsOf(t.row, t.column, t.text.size()));
  }

  // The rules: rows 13 and 187, columns 5 to 635, alone in text rows 2 and 24.
  for (int row : {13, 187}) {
    // The extent gives the two ends of the rule and the count shows that no dot between them is
    // missing: 635 - 5 + 1 = 631.
    EXPECT_EQ(litExtent(d, {0, row, 639, row}), (PixelRect{5, row, 635, row}));
    EXPECT_EQ(litPixels(d, {0, row, 639, row}), 631);
  }
  // A text row is 8 dots high and counted from one, so row 2 covers the dot rows 8 to 15 and row
  // 24 those from 184 to 191. Each holds its rule and nothing more.
  EXPECT_EQ(litPixels(d, cellsOf(2, 1, 80)), 631);
  EXPECT_EQ(litPixels(d, cellsOf(24, 1, 80)), 631);
  // Texts and rules together account for every lit dot, so a stray one anywhere on the screen
  // fails here.
  EXPECT_EQ(litPixels(d, wholeScreen(d)), textPixels + 2 * 631);

  ASSERT_TRUE(run.screen.window());
  const WorldWindow& w = *run.screen.window();
  // One unit to a dot: -320 to 319 makes 640 columns and -100 to 99 makes 200 rows, with the
  // origin near the middle.
  EXPECT_EQ(std::make_tuple(w.x1, w.y1, w.x2, w.y2, w.screenVariant),
            std::make_tuple(-320.0, -100.0, 319.0, 99.0, true));
}

// Every key but ESC, ordinary or extended, beeps once and leaves the page as it is.
TEST_F(Instructions, OnlyEscapeLeaves) {
  const KeyCode others[] = {"1", "2", "9", "a", "\r", keyUp, keyDown, keyLeft, keyRight, keyF1};
  double at = 0.5;
  // The time moves on before each key is set, so the ten keys come from 0.7 to 2.5 s. The picture
  // is kept at 3.0 s and ESC follows at 3.5 s, well clear of the last beep.
  for (const KeyCode& key : others) run.host.typeKey(at += 0.2, key);
  std::optional<Framebuffer> beforeEscape;
  run.host.at(at + 0.5, [&] { beforeEscape = display(); });
  run.host.typeKey(at + 1, keyEscape);
  ASSERT_TRUE(showUntil(10));
  // Ten tones for ten keys also shows that ESC itself makes no sound.
  ASSERT_EQ(run.host.tones().size(), std::size(others));
  for (const ToneRecord& tone : run.host.tones())
    EXPECT_EQ(std::make_pair(tone.frequency, tone.ticks), std::make_pair(200, 2.0));
  ASSERT_TRUE(firstPoll && beforeEscape);
  // Dots and text are held apart in the display, so both are compared.
  EXPECT_EQ(beforeEscape->pixels, firstPoll->pixels);
  EXPECT_EQ(beforeEscape->text, firstPoll->text);
}

// An ESC typed before the page stood does not leave it; without keys it waits unchanged.
TEST_F(Instructions, EarlierEscapeIsDiscarded) {
  run.host.typeKey(0, keyEscape);
  EXPECT_FALSE(showUntil(3));
  ASSERT_TRUE(firstPoll);
  EXPECT_EQ(display().pixels, firstPoll->pixels);
  // A key thrown away is not treated as a wrong one, which would have beeped.
  EXPECT_TRUE(run.host.tones().empty());
}

}  // namespace
}  // namespace zed::testing
