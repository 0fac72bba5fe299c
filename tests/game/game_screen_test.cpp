// The game screen: status panel, announcement box, place names, sprites at map points.
#include <gtest/gtest.h>

#include <string>

#include "game/game_screen.h"
#include "machine/world_window.h"
#include "shell/startup.h"
#include "support/display_probe.h"
#include "support/program_part.h"

namespace zed::testing {
namespace {

// Runs the program through startUp before each test, so the tests draw on the screen as the real
// start leaves it. Each test gets its own ProgramRun, and nothing drawn in one reaches another.
class GameScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so no test draws with
    // a program that did not start.
    ASSERT_TRUE(runPart(run, 5, [this] { startUp(run.program); }));
  }
  // Refers to the live display; a test that compares before and after must copy it into a
  // Framebuffer first.
  const Framebuffer& display() const { return run.host.display(); }
  Screen& screen() { return run.screen; }

  ProgramRun run;
};

TEST_F(GameScreen, PanelAndAnnouncementBox) {
  // The second pass draws over the first, so level 10 must also replace the blank before the 1.
  for (const auto& [level, field] : {std::pair{1, "Niveau:  1"}, std::pair{10, "Niveau: 10"}}) {
    drawGameScreen(run.program, static_cast<std::int16_t>(level));
    EXPECT_EQ(textAt(display(), 5, 3, 19), " Z E D I V I D U D ");
    EXPECT_EQ(textAt(display(), 8, 4, 10), field);
    // Rows 19 to 23, columns 52 to 78 lie wholly inside the box.
    EXPECT_TRUE(isLoneBox(display(), {401, 143, 629, 184}));
    // One pixel in from the frame on each side. With cells of 8 by 8, rows 19 to 23 are pixels 144
    // to 183, the full height inside.
    EXPECT_EQ(litPixels(display(), {402, 144, 628, 183}), 0);
  }
  ASSERT_TRUE(screen().window());
  const WorldWindow& w = *screen().window();
  // The bottom is y1 and the top y2; with screenVariant false, map y grows upwards.
  EXPECT_EQ(std::make_tuple(w.x1, w.y1, w.x2, w.y2, w.screenVariant),
            std::make_tuple(gameWindowLeft, gameWindowBottom, gameWindowRight, gameWindowTop, false));
}

TEST_F(GameScreen, TimeAndScoreFields) {
  drawGameScreen(run.program, 1);
  struct Case {
    int value;
    const char* time;
    const char* score;
  };
  // 7 follows 150, so digits left behind would show. The time field holds three digits and marks
  // 5258 with a percent sign; the score field has room for four.
  for (const Case& c : {Case{150, "Tijd  : 150", "Score : 150"}, Case{7, "Tijd  :   7", "Score :   7"},
                        Case{0, "Tijd  :   0", "Score :   0"}, Case{5258, "Tijd  : %5258", "Score :5258"}}) {
    showTimeLeft(screen(), static_cast<std::int16_t>(c.value));
    showScore(screen(), static_cast<std::int16_t>(c.value));
    // The overflowing time takes 13 cells and the others 11, so 13 are read and cut to the
    // expected length.
    EXPECT_EQ(textAt(display(), 5, 67, 13).substr(0, std::string(c.time).size()), c.time);
    EXPECT_EQ(textAt(display(), 8, 67, 11), c.score);
  }
}

// Each name is centred on column 66 over 25 fresh blanks, so no letter of a longer
// name before it stays behind.
TEST_F(GameScreen, ShortNameAfterLongLeavesNothing) {
  drawGameScreen(run.program, 1);
  const std::string longest(22, 'W');
  // The column is 66 minus half the length, rounded down: 3 gives 66 - 1 = 65, and 21 gives 66 -
  // 10 = 56.
  for (const auto& [length, column] : {std::pair{3, 65}, std::pair{4, 64}, std::pair{21, 56}, std::pair{22, 55}}) {
    announcePlace(screen(), longest);
    const std::string name(static_cast<std::size_t>(length), 'e');
    announcePlace(screen(), name);
    EXPECT_EQ(textAt(display(), 20, 62, 9), "Wijs aan:");
    const std::string expected = std::string(static_cast<std::size_t>(column - 54), ' ') + name;
    EXPECT_EQ(textAt(display(), 22, 54, 25), expected + std::string(25 - expected.size(), ' ')) << length;
    // Equal counts mean that no stray pixel is lit in the row outside the name's own cells.
    EXPECT_EQ(litPixels(display(), cellsOf(22, 52, 27)), litPixels(display(), cellsOf(22, column, length)));
  }
}

TEST_F(GameScreen, ClearPromptKeepsTheName) {
  drawGameScreen(run.program, 1);
  announcePlace(screen(), "Ede");
  clearPrompt(screen());
  EXPECT_EQ(textAt(display(), 20, 52, 27), std::string(27, ' '));
  EXPECT_EQ(litPixels(display(), cellsOf(20, 52, 27)), 0);
  EXPECT_EQ(textAt(display(), 22, 65, 3), "Ede");
}

// A sprite lands with its bottom-left pixel on the pixel of the point 5 units left and
// below; a second draw erases it, and a disc drawn twice over the cross leaves the cross.
TEST_F(GameScreen, SpritesToggleAtMapPoints) {
  drawGameScreen(run.program, 1);
  const MapPoint p{300, 5250};  // in the sea, clear of outline and texts
  const Framebuffer blank = display();
  const Sprite& cross = run.program.crossSprite;

  toggleSprite(screen(), cross, p);
  // Built from the same bounds as the game's window, to work out the expected pixels apart from
  // the drawing.
  const WorldWindow w =
      makeWorldWindow(gameWindowLeft, gameWindowTop, gameWindowRight, gameWindowBottom, false, 639, 199);
  const long left = mapX(w, p.x - 5), bottom = mapY(w, p.y - 5);
  // Both edges belong to the rectangle and pixel rows count downwards, hence the + 1: a sprite 3
  // high with its bottom on row 50 covers 48 to 50.
  const PixelRect square{static_cast<int>(left), static_cast<int>(bottom) - cross.height + 1,
                         static_cast<int>(left) + cross.width - 1, static_cast<int>(bottom)};
  // A set sprite bit inverts the pixel below it and a clear bit leaves it alone, which is what
  // lets a second draw undo the first.
  for (int y = 0; y < cross.height; ++y)
    for (int x = 0; x < cross.width; ++x)
      EXPECT_EQ(display().pixel(square.left + x, square.top + y),
                blank.pixel(square.left + x, square.top + y) ^ cross.at(x, y));
  int changed = 0, spritePixels = 0;
  for (std::size_t i = 0; i < blank.pixels.size(); ++i) changed += display().pixels[i] != blank.pixels[i];
  // Sprite pixels are 0 or 1, so their sum is the number of pixels inverted inside the square; any
  // change elsewhere would make the other count larger.
  for (const auto bit : cross.pixels) spritePixels += bit;
  EXPECT_EQ(changed, spritePixels) << "nothing changed outside the square";
  const Framebuffer withCross = display();

  toggleSprite(screen(), run.program.discSprite, p);
  EXPECT_NE(display().pixels, withCross.pixels);
  toggleSprite(screen(), run.program.discSprite, p);
  EXPECT_EQ(display().pixels, withCross.pixels);
  toggleSprite(screen(), cross, p);
  EXPECT_EQ(display().pixels, blank.pixels);
}

}  // namespace
}  // namespace zed::testing
