/*
 * Checks the sizes and colours with which a display mode's picture is shown. The mode gives a
 * picture size, the aspect turns it into a shown size, and that is fitted centred into the output.
 * A separate step finds the whole-number enlargement of the picture for a target size.
 */
#include "platform/view_geometry.h"

#include <gtest/gtest.h>

#include "platform/palette.h"

namespace zed {
namespace {

TEST(ViewGeometry, ModesAreShownAtFourThreeOrSquare) {
  struct Case {
    int mode;
    Size fourThree;
    Size square;
  };
  // At 4:3 the width stays and the height becomes three quarters of it, so 720 gives 540 whatever
  // the number of rows.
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

TEST(ViewGeometry, ThePictureIsLetterboxedInTheMiddle) {
  struct Case {
    Size shown;
    Size output;
    Rect rect;
  };
  // The tighter direction sets the scale. For 1920 by 1080 that is 1080 / 480 = 2.25, so the width
  // is 1440 and the left bar (1920 - 1440) / 2 = 240.
  const Case cases[] = {
      {{640, 480}, {640, 480}, {0, 0, 640, 480}},
      {{640, 480}, {1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
      {{640, 480}, {800, 1000}, {0, 200, 800, 600}},     // bars above and below
      {{640, 200}, {1281, 400}, {0, 0, 1280, 400}},      // a spare column stays black
      {{640, 480}, {0, 0}, {0, 0, 0, 0}},                // minimised
  };
  for (const Case& c : cases) EXPECT_EQ(fitRect(c.shown, c.output), c.rect) << c.output.width;
}

TEST(ViewGeometry, EnlargementIsWholeNumbersAtLeastTheTarget) {
  struct Case {
    Size picture;
    Size target;
    Size enlarged;
  };
  // Each direction has its own factor, rounded up. For 348 rows and a target of 1080, three times
  // gives only 1044, so it takes four and 1392.
  const Case cases[] = {
      {{640, 200}, {640, 200}, {640, 200}},    // square, scale 1: nothing to do
      {{640, 200}, {640, 480}, {640, 600}},    // 4:3: three rows each, then down
      {{720, 348}, {1440, 1080}, {1440, 1392}},
      {{720, 400}, {360, 270}, {720, 400}},    // smaller than the picture: linear only
  };
  for (const Case& c : cases) EXPECT_EQ(integerEnlargement(c.picture, c.target), c.enlarged);
}

TEST(ViewGeometry, GraphicsAreWhiteOnBlackAndTextIsInItsColours) {
  Display graphics;
  graphics.mode = 2;
  EXPECT_EQ(shownColours(graphics).lit, 0xFFFFFFu);
  EXPECT_EQ(shownColours(graphics).dark, 0x000000u);
  Display text;  // mode 0, 7 on 0
  EXPECT_EQ(shownColours(text).lit, 0xAAAAAAu);
  EXPECT_EQ(shownColours(text).dark, 0x000000u);
  text.textForeground = 15;
  text.textBackground = 1;
  EXPECT_EQ(shownColours(text).lit, 0xFFFFFFu);
  EXPECT_EQ(shownColours(text).dark, 0x0000AAu);
}

}  // namespace
}  // namespace zed
