// Video modes, world windows and drawing on the pixel framebuffer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/screen.h"
#include "machine/world_window.h"

namespace zed {
namespace {

using Pixels = std::set<std::pair<int, int>>;

HeadlessOptions card(DisplayCard display) {
  HeadlessOptions options;
  options.display = display;
  return options;
}

// A screen in a graphics mode on a virtual machine whose card offers it.
struct Graphics {
  // Mode 3 exists on the Hercules card and mode 2 on the CGA card, so the mode picks the card
  // before it is set. A failed check here is recorded but does not stop the test that builds the
  // struct.
  explicit Graphics(int mode = 2) : host(card(mode == 3 ? DisplayCard::hercules : DisplayCard::cga)), screen(host) {
    EXPECT_EQ(screen.setMode(mode), 0);
  }
  // Lit pixels, as offsets from (ox, oy).
  Pixels lit(int ox = 0, int oy = 0) const {
    Pixels result;
    const Framebuffer& d = screen.display();
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x)
        if (d.pixel(x, y)) result.emplace(x - ox, y - oy);
    return result;
  }
  // The host has to stay declared before the screen: members are built in this order, and the
  // screen's constructor is handed the host.
  HeadlessHost host;
  Screen screen;
};

// Passes only when the call throws a ScreenError carrying illegalFunctionCall. A normal return is
// reported under the case's name, and another type of exception is not caught here.
void expectIllegal(const std::function<void()>& call, const char* what) {
  try {
    call();
    ADD_FAILURE() << what << ": no error";
  } catch (const ScreenError& e) {
    EXPECT_EQ(e.code, illegalFunctionCall) << what;
  }
}

// Narrows to 16 bits, which holds the world coordinates used here, such as 5390. A value above
// 32767 would not survive the cast.
Point at(int x, int y) { return Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// --- world windows ---

TEST(WorldWindow, MapsTheCornersAndInnerPoints) {
  // Corners given in either order; plain variant, y grows upward.
  for (const auto w : {makeWorldWindow(260, 5390, 930, 5050, false, 639, 199),
                       makeWorldWindow(930, 5050, 260, 5390, false, 639, 199)}) {
    // The window is 670 units wide over 639 pixel steps and 340 high over 199, with results
    // rounded to the nearest pixel. So x = 440 gives 180 * 639 / 670 = 171.67, hence 172, and y =
    // 5300 gives 90 * 199 / 340 = 52.68, hence 53. The last pair falls on exact halves, 319.5 and
    // 99.5, which become 320 and 100.
    const struct {
      double x, y;
      long px, py;
    } cases[] = {{260, 5390, 0, 0}, {930, 5050, 639, 199}, {440, 5300, 172, 53}, {595, 5220, 320, 100}};
    for (const auto& c : cases) {
      EXPECT_EQ(mapX(w, c.x), c.px) << c.x;
      EXPECT_EQ(mapY(w, c.y), c.py) << c.y;
    }
  }
  // With the screen variant y grows downward, so this one-to-one window leaves 10 as 10. The plain
  // variant would turn it into 189.
  const WorldWindow down = makeWorldWindow(0, 0, 639, 199, true, 639, 199);
  EXPECT_EQ(mapY(down, 10), 10);
}

TEST(WorldWindow, PointsJustOutsideTheWindow) {
  Graphics g2(2);
  g2.screen.setWindow(0, 0, 1000, 500, false);
  g2.screen.setPixel(at(-1, 250));  // off the screen: nothing, no error
  EXPECT_TRUE(g2.lit().empty());
  g2.screen.setPixel(at(500, -1));  // 501 * 199 / 500 = 199.398: still the bottom row
  EXPECT_EQ(g2.lit(), (Pixels{{320, 199}}));

  Graphics g3(3);
  g3.screen.setWindow(0, 0, 1000, 500, false);
  // The same point misses the screen in this mode: 501 * 347 / 500 = 347.69 rounds to 348, one
  // past the last row, 347.
  EXPECT_EQ(mapY(*g3.screen.window(), -1), 348);
  g3.screen.setPixel(at(500, -1));
  EXPECT_TRUE(g3.lit().empty());
}

// --- modes ---

TEST(SetMode, SwitchResetsTheScreen) {
  Graphics g(2);
  g.screen.setWindow(0, 0, 100, 100, false);
  g.screen.fillBox(at(0, 0), at(100, 100));
  g.screen.moveTextCursor(5, 7);
  g.screen.printText("X");
  // Setting the mode the screen is already in must still reset it. The window, box, text and
  // cursor were all changed beforehand so that each reset can be seen.
  ASSERT_EQ(g.screen.setMode(2), 0);
  const Framebuffer& d = g.screen.display();
  EXPECT_EQ(d.mode, 2);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 200);
  EXPECT_TRUE(g.lit().empty());
  EXPECT_EQ(d.charAt(5, 7), ' ');
  EXPECT_FALSE(g.screen.window().has_value());
  EXPECT_EQ(g.screen.textRow(), 1);
  EXPECT_EQ(g.screen.textColumn(), 1);
}

TEST(SetMode, RefusedModeLeavesTheScreenUntouched) {
  Graphics g(2);  // a colour card: no mode 3
  g.screen.setWindow(0, 0, 100, 100, false);
  g.screen.drawLine(at(0, 0), at(100, 100));
  // This has to be a copy. The reference taken below follows the live display, and two references
  // would compare the framebuffer with itself.
  const Framebuffer before = g.screen.display();
  // A mode that exists but that the card lacks is refused through the return value, whereas modes
  // 1, 4 and -1 are expected to throw in the misuse test.
  EXPECT_EQ(g.screen.setMode(3), illegalFunctionCall);
  const Framebuffer& after = g.screen.display();
  EXPECT_EQ(after.mode, 2);
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_EQ(after.changes, before.changes);
  EXPECT_TRUE(g.screen.window().has_value());
}

// Clearing blanks pixels and text and sends the cursor home, as a mode switch does, but the window
// survives together with its variant.
TEST(ClearScreen, BlanksEverythingButKeepsTheWindow) {
  Graphics g(2);
  g.screen.setWindow(0, 0, 100, 100, true);
  g.screen.fillBox(at(10, 10), at(20, 20));
  g.screen.moveTextCursor(3, 4);
  g.screen.printText("AB");
  g.screen.clearScreen();
  EXPECT_TRUE(g.lit().empty());
  EXPECT_EQ(g.screen.display().charAt(3, 4), ' ');
  EXPECT_EQ(g.screen.textRow(), 1);
  EXPECT_EQ(g.screen.textColumn(), 1);
  ASSERT_TRUE(g.screen.window().has_value());
  EXPECT_TRUE(g.screen.window()->screenVariant);
}

TEST(Screen, MisuseIsIllegalFunctionCall) {
  HeadlessHost host(card(DisplayCard::cga));
  Screen text(host);  // mode 0
  Graphics g(2);
  Screen& s = g.screen;
  // Without a window both corners count in pixels, so the sprite is 10 by 10. Placed at x = 631 it
  // would need column 640, one past the last.
  const Sprite sprite = s.captureSprite(at(0, 0), at(9, 9));
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"mode 1", [&] { text.setMode(1); }},
      {"mode 4", [&] { text.setMode(4); }},
      {"mode -1", [&] { text.setMode(-1); }},
      {"text colours in mode 2", [&] { s.setTextColours(7, 0); }},
      {"window with equal x", [&] { s.setWindow(5, 0, 5, 10, false); }},
      {"window with equal y", [&] { s.setWindow(0, 3, 10, 3, true); }},
      {"window in mode 0", [&] { text.setWindow(0, 0, 10, 10, false); }},
      {"line in mode 0", [&] { text.drawLine(at(0, 0), at(1, 1)); }},
      {"box in mode 0", [&] { text.drawBox(at(0, 0), at(1, 1)); }},
      {"filled box in mode 0", [&] { text.fillBox(at(0, 0), at(1, 1)); }},
      {"pixel in mode 0", [&] { text.setPixel(at(0, 0)); }},
      {"circle in mode 0", [&] { text.drawCircle(at(5, 5), 3); }},
      {"fill in mode 0", [&] { text.floodFill(at(0, 0)); }},
      {"capture in mode 0", [&] { text.captureSprite(at(0, 0), at(1, 1)); }},
      {"capture off the screen", [&] { s.captureSprite(at(-1, 0), at(5, 5)); }},
      {"capture past the bottom", [&] { s.captureSprite(at(0, 195), at(5, 200)); }},
      {"sprite past the right edge", [&] { s.xorSprite(at(631, 0), sprite); }},
      {"sprite above the top", [&] { s.xorSprite(at(0, -1), sprite); }},
  };
  // The cases share two screens and run in order, so a refused call must leave the mode alone: the
  // mode 0 cases rely on the earlier setMode calls having changed nothing.
  for (const auto& c : cases) expectIllegal(c.call, c.what);
  text.setTextColours(7, 0);     // fine in mode 0
  EXPECT_TRUE(g.lit().empty());  // the refused sprites drew nothing
}

TEST(Screen, TellsTheHostOncePerDrawing) {
  struct CountingHost : HeadlessHost {
    void displayChanged() override { ++notices; }
    int notices = 0;
  } host;
  Screen s(host);
  s.setMode(2);
  // Starts the count after the mode switch, so that notices from setMode are left out.
  host.notices = 0;
  s.drawLine(at(0, 0), at(600, 100));
  s.fillBox(at(0, 0), at(50, 50));
  EXPECT_EQ(host.notices, 2);
}

TEST(Screen, TellsTheHostOnceForAChangeGroup) {
  struct CountingHost : HeadlessHost {
    void displayChanged() override { ++notices; }
    int notices = 0;
  };
  struct Case {
    const char* what;
    std::function<void(Screen&)> draw;
    int notices;
  };
  const Case cases[] = {
      {"three drawings and a text",
       [](Screen& s) {
         s.drawLine(at(0, 0), at(600, 100));
         s.setPixel(at(5, 5));
         s.fillBox(at(0, 0), at(50, 50));
         s.printText("abc");
       },
       1},
      {"nothing", [](Screen&) {}, 0},
      {"a line wholly off the screen", [](Screen& s) { s.drawLine(at(-50, -50), at(-10, -20)); }, 0},
  };
  // Each case gets a new host and screen, so no notice carries over. The line off the screen shows
  // that a group tells the host only if something in it drew, not because a drawing method was
  // called.
  for (const Case& c : cases) {
    CountingHost host;
    Screen s(host);
    s.setMode(2);
    host.notices = 0;
    s.beginChangeGroup();
    c.draw(s);
    EXPECT_EQ(host.notices, 0) << c.what;  // nothing before the group ends
    s.endChangeGroup();
    EXPECT_EQ(host.notices, c.notices) << c.what;
    s.setPixel(at(7, 7));  // after the group, every drawing tells again
    EXPECT_EQ(host.notices, c.notices + 1) << c.what;
  }
}

// --- lines and boxes ---

TEST(DrawLine, PixelsOfTheWorkedExampleFromEitherEnd) {
  // These rows are not simply the nearest ones. The line falls 0.6 rows per column, so at x = 4 it
  // is at 3.6 yet the pixel is in row 3, and at x = 9 it is at 0.6 yet the pixel is in row 0. Both
  // directions must give this same set.
  const Pixels expected{{0, 6}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 3}, {6, 2}, {7, 2}, {8, 1}, {9, 0}, {10, 0}};
  for (const bool reversed : {false, true}) {
    Graphics g;
    if (reversed) {
      g.screen.drawLine(at(10, 0), at(0, 6));
    } else {
      g.screen.drawLine(at(0, 6), at(10, 0));
    }
    EXPECT_EQ(g.lit(), expected) << reversed;
  }
}

TEST(DrawLine, SteepLineTakesOnePixelPerRow) {
  Graphics g;
  g.screen.drawLine(at(0, 0), at(3, 9), 1);
  const Pixels pixels = g.lit();
  EXPECT_EQ(pixels.size(), 10u);
  std::set<int> rows;
  for (const auto& [x, y] : pixels) rows.insert(y);
  // Ten pixels in ten different rows leave exactly one for each row from 0 to 9.
  EXPECT_EQ(rows.size(), 10u);
}

TEST(DrawLine, ClippedLineKeepsTheVisiblePixelsInPlace) {
  const Pixels whole{{0, 6}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 3}, {6, 2}, {7, 2}, {8, 1}, {9, 0}, {10, 0}};
  // The shifts push the line over the left, top, right and bottom edges in turn, and the last one
  // takes it wholly off the screen, where the expected set is empty.
  const struct { int dx, dy; } shifts[] = {{-4, 0}, {0, -3}, {634, 0}, {0, 196}, {-20, 0}};
  for (const auto& s : shifts) {
    Graphics g;
    g.screen.drawLine(at(0 + s.dx, 6 + s.dy), at(10 + s.dx, 0 + s.dy));
    Pixels expected;
    // The visible part must be the unclipped line's own pixels. A line started afresh from the
    // point where it crosses the edge could step between rows at other columns.
    for (const auto& [x, y] : whole) {
      const int px = x + s.dx, py = y + s.dy;
      if (px >= 0 && px < 640 && py >= 0 && py < 200) expected.emplace(px, py);
    }
    EXPECT_EQ(g.lit(), expected) << s.dx << "," << s.dy;
  }
}

TEST(DrawLine, ColourZeroErases) {
  Graphics g;
  g.screen.fillBox(at(0, 0), at(10, 10));
  g.screen.drawLine(at(0, 5), at(10, 5), 0);
  // Both corners are included, so the box is 11 by 11 and the line erases 11 of its pixels.
  EXPECT_EQ(g.lit().size(), 121u - 11u);
}

TEST(Boxes, EdgesOrEveryPixelInclusiveAndClipped) {
  Graphics g;
  g.screen.drawBox(at(5, 4), at(2, 2));
  EXPECT_EQ(g.lit(), (Pixels{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}));
  g.screen.clearScreen();
  g.screen.fillBox(at(5, 4), at(2, 2), 3);  // any non-zero colour lights
  EXPECT_EQ(g.lit().size(), 12u);
  g.screen.clearScreen();
  g.screen.fillBox(at(-3, -3), at(1, 1));
  // Only the top and left edges of this box reach the screen. Its corner is not pulled in to the
  // border, so no edge appears along column 639 or row 199, and (638, 198) stays dark.
  g.screen.drawBox(at(637, 197), at(645, 205));
  EXPECT_EQ(g.lit(),
            (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {637, 197}, {638, 197}, {639, 197}, {637, 198}, {637, 199}}));
}

// --- circles and flood fill ---

// The circle of radius 4.5 under a window 670 units wide, mode 2: R = 4.
void drawExampleCircle(Graphics& g) {
  g.screen.setWindow(260, 5390, 930, 5050, false);
  g.screen.drawCircle(at(595, 5220), 4.5);  // centre pixel (320, 100)
}

TEST(DrawCircle, OutlineOfTheWorkedExample) {
  Graphics g;
  drawExampleCircle(g);
  // The radius is 4.5 * 639 / 670 = 4.29, so 4 pixels across. Downward it is scaled by 107/256 to
  // 1.67, which gives the 2 rows above and below the centre.
  EXPECT_EQ(g.lit(320, 100), (Pixels{{-1, -2},
                                     {0, -2},
                                     {1, -2},
                                     {-3, -1},
                                     {-2, -1},
                                     {2, -1},
                                     {3, -1},
                                     {-4, 0},
                                     {4, 0},
                                     {-3, 1},
                                     {-2, 1},
                                     {2, 1},
                                     {3, 1},
                                     {-1, 2},
                                     {0, 2},
                                     {1, 2}}));
}

TEST(DrawCircle, TallerRowsInModeThree) {
  Graphics g(3);
  g.screen.drawCircle(at(100, 100), 4);  // no window: the radius is in pixels
  int top = 0, left = 0;
  for (const auto& [x, y] : g.lit(100, 100)) {
    top = std::min(top, y);
    left = std::min(left, x);
  }
  EXPECT_EQ(left, -4);
  // 4 * 165 / 256 = 2.58 rounds to 3 rows.
  EXPECT_EQ(top, -3);  // 165/256 of 4 against 107/256 in mode 2
}

TEST(FloodFill, FillsTheCircleWithoutLeakingThroughDiagonals) {
  Graphics g;
  drawExampleCircle(g);
  g.screen.floodFill(at(595, 5220));
  Pixels disc;
  // Each pair is a row and its half width, outline included. The outline is closed only at corners
  // in places: a fill that stepped diagonally could go from (3, 0) to (4, 1), between the lit (4,
  // 0) and (3, 1), and escape.
  for (const auto& [row, half] : {std::pair{-2, 1}, {-1, 3}, {0, 4}, {1, 3}, {2, 1}})
    for (int x = -half; x <= half; ++x) disc.emplace(x, row);
  EXPECT_EQ(g.lit(320, 100), disc);
}

TEST(FloodFill, EveryColourPairEndsAndFillsOnlyWhatItReaches) {
  // A lit square outline from (10,10) to (20,20), filled from inside or from its edge.
  const int inside = 9 * 9, edge = 40;
  const struct {
    int startX;
    int fill, border;
    std::size_t lit;
  } cases[] = {
      {15, -1, -1, edge + inside},  // default: foreground up to the foreground
      {15, 1, 1, edge + inside},
      {15, 7, -1, edge + inside},  // any non-zero colour is the foreground
      {15, 0, 1, edge},            // dark fill of a dark area: reached, nothing changes
      {15, 1, 0, edge},            // starts on the border colour: nothing
      {15, 0, -1, edge},
      {10, 0, 0, 0},        // from the edge, dark up to dark: the outline goes
      {10, 1, 1, edge},     // starts on the border: nothing
      {700, -1, -1, edge},  // start off the screen: nothing
  };
  for (const auto& c : cases) {
    Graphics g;
    g.screen.drawBox(at(10, 10), at(20, 20));
    // Filling a dark area with dark changes no pixel, so a fill that knew its visited pixels only
    // by their new colour would never end.
    g.screen.floodFill(at(c.startX, 15), c.fill, c.border);
    // The count tells the outcomes apart: 121 is the filled square, 40 the untouched outline and 0
    // the erased one. A leak would light more than 121.
    EXPECT_EQ(g.lit().size(), c.lit) << c.startX << " " << c.fill << " " << c.border;
  }
}

// --- sprites ---

TEST(Sprites, SizeOfTheCursorCaptureInEachMode) {
  const struct { int mode, width, height; } cases[] = {{2, 11, 7}, {3, 12, 12}};
  for (const auto& c : cases) {
    Graphics g(c.mode);
    g.screen.setWindow(160, 5380, 830, 5040, false);
    // Each corner is mapped first and the size counted between pixels, both ends included. In mode
    // 2, x goes to 14 and 24, so 11 wide, and y to 9 and 15, so 7 high. In mode 3 they go to 16
    // and 27, and to 15 and 26, so 12 by 12.
    const Sprite s = g.screen.captureSprite(at(175, 5355), at(185, 5365));
    EXPECT_EQ(s.width, c.width) << c.mode;
    EXPECT_EQ(s.height, c.height) << c.mode;
    EXPECT_EQ(s.pixels.size(), static_cast<std::size_t>(c.width * c.height));
  }
}

TEST(Sprites, DrawnBackOnItsOwnPixelsAndUndoneBySecondDraw) {
  // Plain variant: anchored bottom-left; screen variant and no window: top-left.
  const struct { bool window, screenVariant; } cases[] = {{true, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    Graphics g;
    if (c.window) g.screen.setWindow(160, 5380, 830, 5040, c.screenVariant);
    const Point centre = c.window ? at(180, 5360) : at(100, 50);
    // The corner with the smaller coordinates is the sprite's anchor in all three cases: the
    // bottom left where y grows upward, the top left otherwise. That is why the same point serves
    // for capturing and drawing.
    const Point low = at(centre.x - 5, centre.y - 5), high = at(centre.x + 5, centre.y + 5);
    g.screen.drawLine(low, high);
    g.screen.drawCircle(centre, 4);
    const Pixels picture = g.lit();
    const Sprite sprite = g.screen.captureSprite(low, high);
    g.screen.xorSprite(low, sprite);  // every pixel meets itself: all dark
    EXPECT_TRUE(g.lit().empty()) << c.window << c.screenVariant;
    g.screen.xorSprite(low, sprite);
    EXPECT_EQ(g.lit(), picture) << c.window << c.screenVariant;

    // Elsewhere, twice at one point leaves the screen as it was.
    const Point elsewhere = c.window ? at(300, 5200) : at(300, 120);
    g.screen.xorSprite(elsewhere, sprite);
    // Without this check a draw that did nothing would also pass the one after the second draw.
    EXPECT_NE(g.lit(), picture);
    g.screen.xorSprite(elsewhere, sprite);
    EXPECT_EQ(g.lit(), picture);
  }
}

TEST(Sprites, MalformedSpriteIsRefused) {
  Graphics g;
  Sprite bad;
  bad.width = 4;
  bad.height = 4;
  // A 4 by 4 sprite needs 16 entries and has 3. The position is well inside the screen, so the
  // size is the only ground for refusing it.
  bad.pixels.assign(3, 1);
  expectIllegal([&] { g.screen.xorSprite(at(10, 10), bad); }, "pixels short of the size");
}

}  // namespace
}  // namespace zed
