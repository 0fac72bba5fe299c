/*
 * Checks the arithmetic that takes a picture from its mode to the screen, and the colours it is
 * shown in. The geometry tests run tables of sizes worked out by hand: a mode gives a picture
 * size, an aspect turns that into a shown size, and the shown size is then fitted to a desktop or
 * an output area. No window is opened, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "hosts/common/view/palette.h"
#include "hosts/common/view/view_geometry.h"

namespace zed {
namespace {

// At 4:3 the width stays and the height becomes three quarters of it, so 720 gives 540 for both
// 348 and 400 rows. Square leaves the picture's own size.
TEST(ViewGeometry, ModesAreShownAtFourThreeOrSquare) {
  struct Case {
    int mode;
    Size fourThree;
    Size square;
  };
  const Case cases[] = {
      {2, {640, 480}, {640, 200}},
      {3, {720, 540}, {720, 348}},
      {0, {720, 540}, {720, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownSize(pictureSize(c.mode), Aspect::fourThree), c.fourThree) << c.mode;
    EXPECT_EQ(shownSize(pictureSize(c.mode), Aspect::square), c.square) << c.mode;
  }
}

// The tighter side sets the size: 640x480 at scale 3 wants 1920x1440, so a height of 1050 gives a
// width of 1050 * 4 / 3 = 1400. A 0x0 desktop sets no limit.
TEST(ViewGeometry, AWindowTooLargeForTheDesktopKeepsThePicturesProportions) {
  struct Case {
    Size shown;
    int scale;
    Size desktop;
    WindowSize window;
  };
  const Case cases[] = {
      {{640, 480}, 2, {1920, 1050}, {{1280, 960}, true}},
      {{640, 480}, 2, {1280, 960}, {{1280, 960}, true}},     // exactly the desktop
      {{640, 480}, 3, {1920, 1050}, {{1400, 1050}, false}},  // too tall
      {{640, 200}, 4, {2400, 1400}, {{2400, 750}, false}},   // square pixels, too wide
      {{720, 540}, 8, {1024, 768}, {{1024, 768}, false}},
      {{640, 480}, 1, {800, 450}, {{600, 450}, false}},  // smaller than the picture
      {{640, 480}, 8, {0, 0}, {{5120, 3840}, true}},     // desktop unknown
  };
  for (const Case& c : cases) {
    const WindowSize w = windowSize(c.shown, c.scale, c.desktop);
    EXPECT_EQ(w.size, c.window.size) << c.scale << " on " << c.desktop.width << "x" << c.desktop.height;
    // The size alone can't tell: a window filling the desktop exactly may be the one asked for or
    // a reduced one.
    EXPECT_EQ(w.fits, c.window.fits) << c.scale << " on " << c.desktop.width << "x" << c.desktop.height;
  }
}

// The bars share the spare space, (1920 - 1440) / 2 = 240 a side. An odd pixel goes right or
// below, since half of 1 rounds down to 0.
TEST(ViewGeometry, ThePictureIsLetterboxedInTheMiddle) {
  struct Case {
    Size shown;
    Size output;
    Rect rect;
  };
  const Case cases[] = {
      {{640, 480}, {640, 480}, {0, 0, 640, 480}},
      {{640, 480}, {1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
      {{640, 480}, {800, 1000}, {0, 200, 800, 600}},     // bars above and below
      {{640, 200}, {1281, 400}, {0, 0, 1280, 400}},      // a spare column stays black
      {{640, 480}, {0, 0}, {0, 0, 0, 0}},                // minimised
  };
  for (const Case& c : cases) EXPECT_EQ(fitRect(c.shown, c.output), c.rect) << c.output.width;
}

// Each axis rounds up by itself and never goes below 1: 1080 / 348 is just over 3, so 4 * 348 =
// 1392, while 1440 / 720 is exactly 2.
TEST(ViewGeometry, EnlargementIsWholeNumbersAtLeastTheTarget) {
  struct Case {
    Size picture;
    Size target;
    Size enlarged;
  };
  const Case cases[] = {
      {{640, 200}, {640, 200}, {640, 200}},  // square, scale 1: nothing to do
      {{640, 200}, {640, 480}, {640, 600}},  // 4:3: three rows each, then down
      {{720, 348}, {1440, 1080}, {1440, 1392}},
      {{720, 400}, {360, 270}, {720, 400}},  // smaller than the picture: linear only
  };
  for (const Case& c : cases) EXPECT_EQ(integerEnlargement(c.picture, c.target), c.enlarged);
}

TEST(ViewGeometry, GraphicsAreWhiteOnBlackAndTextIsInItsColours) {
  Framebuffer graphics;
  graphics.mode = 2;
  // The text colours still hold their defaults here, so white shows that mode 2 ignores them.
  EXPECT_EQ(shownColours(graphics).lit, 0xFFFFFFu);
  EXPECT_EQ(shownColours(graphics).dark, 0x000000u);
  Framebuffer text;  // mode 0, 7 on 0
  EXPECT_EQ(shownColours(text).lit, 0xAAAAAAu);
  EXPECT_EQ(shownColours(text).dark, 0x000000u);
  text.textForeground = 15;
  text.textBackground = 1;
  EXPECT_EQ(shownColours(text).lit, 0xFFFFFFu);
  EXPECT_EQ(shownColours(text).dark, 0x0000AAu);
}

}  // namespace
}  // namespace zed
