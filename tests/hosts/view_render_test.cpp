#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "hosts/common/view/shown_view.h"
#include "hosts/common/view/view_render.h"

namespace zed {
namespace {

constexpr ShownColours whiteOnBlack{0xFFFFFF, 0x000000};

Picture pictureOf(int width, int height, const std::function<bool(int, int)>& lit) {
  Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.lit[static_cast<std::size_t>(y) * width + x] = lit(x, y) ? 1 : 0;
  return p;
}

// A busy picture like the game's: a line across and one down, a band of specks, diagonals.
Picture busyPicture(int width, int height) {
  return pictureOf(width, height, [](int x, int y) {
    const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
    return y == 20 || x == 30 || (y > 40 && y < 60 && (h >> 13) % 3 == 0) || (x + y) % 37 == 0;
  });
}

Picture litPicture(int width, int height) {
  return pictureOf(width, height, [](int, int) { return true; });
}

ViewPixels render(const Picture& p, Aspect aspect, Size output, Look look, ShownColours colours = whiteOnBlack,
                  PixelOrder order = PixelOrder::xrgb) {
  ViewPixels out;
  renderView(p, colours, order, layoutView({p.width, p.height}, aspect, output), out, look);
  return out;
}

std::uint32_t at(const ViewPixels& v, int x, int y) {
  return v.words[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.size.width) + static_cast<std::size_t>(x)];
}

// Brightness of an xrgb word, 0 to 1 (luma of the colour values).
double brightness(std::uint32_t word) {
  return (0.299 * ((word >> 16) & 0xFF) + 0.587 * ((word >> 8) & 0xFF) + 0.114 * (word & 0xFF)) / 255;
}

double rowBrightness(const ViewPixels& v, int y) {
  double sum = 0;
  for (int x = 0; x < v.size.width; ++x) sum += brightness(at(v, x, y));
  return sum / v.size.width;
}

std::uint64_t fnv(const std::vector<std::uint32_t>& words) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) {
      h ^= (w >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  return h;
}

// --- layout and the sharp scaler --------------------------------------------------

TEST(ViewLayout, ThePictureIsCentredAtTheProportionsItIsShownAt) {
  struct Case {
    Size picture;
    Aspect aspect;
    Size output;
    Rect target;
  };
  const Case cases[] = {
      {{640, 200}, Aspect::fourThree, {640, 480}, {0, 0, 640, 480}},
      {{640, 200}, Aspect::fourThree, {1000, 480}, {180, 0, 640, 480}},  // pillarbox
      {{640, 200}, Aspect::fourThree, {640, 600}, {0, 60, 640, 480}},    // letterbox
      {{640, 200}, Aspect::square, {640, 480}, {0, 140, 640, 200}},
      {{720, 348}, Aspect::fourThree, {1920, 1080}, {240, 0, 1440, 1080}},
  };
  for (const Case& c : cases) {
    const ViewLayout layout = layoutView(c.picture, c.aspect, c.output);
    EXPECT_EQ(layout.target, c.target) << c.output.width << "x" << c.output.height;
    EXPECT_EQ(layout.columns.size(), static_cast<std::size_t>(c.target.width));
    EXPECT_EQ(layout.rows.size(), static_cast<std::size_t>(c.target.height));
  }
}

// How many output rows (or columns) each picture row shows in, counting a blend by its share.
std::vector<double> sharesOf(const std::vector<ViewTap>& taps, int count) {
  std::vector<double> shares(static_cast<std::size_t>(count), 0.0);
  for (const ViewTap& tap : taps) {
    shares[static_cast<std::size_t>(tap.first)] += (256.0 - tap.weight) / 256;
    shares[static_cast<std::size_t>(tap.second)] += tap.weight / 256.0;
  }
  return shares;
}

TEST(ViewLayout, WholeNumberNearestThenLinearDrawsNoRowOrColumnThicker) {
  struct Case {
    Size picture;
    Aspect aspect;
    Size output;
    bool allPure;  // a whole-number scale: no blends at all
  };
  const Case cases[] = {
      {{640, 200}, Aspect::fourThree, {640, 480}, false},    // rows 2.4 high
      {{640, 200}, Aspect::fourThree, {1920, 1440}, false},  // 3 wide, 7.2 high
      {{640, 200}, Aspect::square, {1280, 400}, true},
      {{720, 348}, Aspect::fourThree, {1366, 768}, false},
  };
  for (const Case& c : cases) {
    const ViewLayout layout = layoutView(c.picture, c.aspect, c.output);
    for (auto [taps, count, size] : {std::tuple{&layout.rows, c.picture.height, layout.target.height},
                                     std::tuple{&layout.columns, c.picture.width, layout.target.width}}) {
      const std::vector<double> shares = sharesOf(*taps, count);
      const double each = static_cast<double>(size) / count;
      // Within a quarter of an output row of the mean (nearest-neighbour alone would
      // draw rows 2.4 high as 2 and 3 rows). The outermost also take what the filter
      // clamps at the edges.
      for (int i = 1; i + 1 < count; ++i)
        EXPECT_NEAR(shares[static_cast<std::size_t>(i)], each, 0.25)
            << c.output.width << "x" << c.output.height << " #" << i;
      int blends = 0;
      for (const ViewTap& tap : *taps) blends += tap.weight != 0;
      if (c.allPure) {
        EXPECT_EQ(blends, 0);
      }
      // Enlarged first, then filtered: at least every other output row is a single picture row.
      if (each >= 2) {
        EXPECT_LE(blends, size / 2);
      }
    }
  }
}

TEST(ViewRender, TheDefaultLookIsTheSharpPictureExactlyAsBefore) {
  // Checksums of the pictures the scaler drew before the monitor's look existed.
  struct Case {
    Size picture;
    Aspect aspect;
    Size output;
    ShownColours colours;
    PixelOrder order;
    std::uint64_t checksum;
  };
  const Case cases[] = {
      {{640, 200}, Aspect::fourThree, {640, 480}, whiteOnBlack, PixelOrder::xrgb, 0xace4241891e80f74ull},
      {{640, 200}, Aspect::fourThree, {1920, 1440}, whiteOnBlack, PixelOrder::xrgb, 0x757ab83fbe722a75ull},
      {{640, 200}, Aspect::fourThree, {1000, 480}, whiteOnBlack, PixelOrder::rgbaBytes, 0x963229dc2d7ab474ull},
      {{640, 200}, Aspect::square, {333, 250}, whiteOnBlack, PixelOrder::xrgb, 0xa6ce5361afc40d02ull},
      {{720, 348}, Aspect::fourThree, {1366, 768}, whiteOnBlack, PixelOrder::xrgb, 0x45269c916521fccbull},
      {{720, 400}, Aspect::fourThree, {720, 540}, {0xAAAAAA, 0x0000AA}, PixelOrder::rgbaBytes, 0x4ce59deee5b9795bull},
  };
  for (const Case& c : cases) {
    const Picture p = busyPicture(c.picture.width, c.picture.height);
    EXPECT_EQ(fnv(render(p, c.aspect, c.output, Look{}, c.colours, c.order).words), c.checksum)
        << c.output.width << "x" << c.output.height;
    const Look white{Monitor::white, false};
    EXPECT_EQ(render(p, c.aspect, c.output, white, c.colours, c.order).words,
              render(p, c.aspect, c.output, Look{}, c.colours, c.order).words);
  }
}

TEST(ViewRender, ChangedRowsSpanTheRowsThatDiffer) {
  const Picture before = busyPicture(64, 20);
  auto with = [&](std::initializer_list<std::pair<int, int>> flips) {
    Picture p = before;
    for (auto [x, y] : flips) p.lit[static_cast<std::size_t>(y) * 64 + x] ^= 1;
    return p;
  };
  struct Case {
    Picture after;
    RowSpan rows;
  };
  const Case cases[] = {
      {before, {0, -1}},
      {with({{5, 7}}), {7, 7}},
      {with({{0, 0}, {63, 19}}), {0, 19}},
      {with({{3, 4}, {9, 11}}), {4, 11}},
      {busyPicture(64, 21), {0, 20}},  // another size: everything
  };
  for (const Case& c : cases) {
    const RowSpan rows = changedRows(before, c.after);
    EXPECT_EQ(rows.first, c.rows.first);
    EXPECT_EQ(rows.last, c.rows.last);
  }
}

TEST(ViewRender, RedrawingTheChangedBandGivesTheWholePicture) {
  const Look looks[] = {{}, {Monitor::white, true}, {Monitor::amber, true}, {Monitor::green, false}};
  const Size outputs[] = {{640, 480}, {1920, 1440}, {400, 300}, {1000, 500}};
  const Picture before = busyPicture(640, 200);
  for (int changedRow : {0, 1, 57, 198, 199}) {
    Picture after = before;
    for (int x = 100; x < 140; ++x) after.lit[static_cast<std::size_t>(changedRow) * 640 + x] ^= 1;
    for (const Look& look : looks) {
      for (Size output : outputs) {
        const ViewLayout layout = layoutView({640, 200}, Aspect::fourThree, output);
        ViewPixels view = render(before, Aspect::fourThree, output, look);
        const RowSpan band = outputRowsToRedraw(layout, look, changedRows(before, after));
        renderViewRows(after, whiteOnBlack, PixelOrder::xrgb, layout, band, view, look);
        EXPECT_EQ(view.words, render(after, Aspect::fourThree, output, look).words)
            << "row " << changedRow << " crt " << look.crt << " " << output.width << "x" << output.height;
        // Only a few rows around the change are drawn again.
        EXPECT_LE(band.last - band.first + 1, 4 * (layout.target.height / 200 + 1)) << output.height;
      }
    }
  }
  EXPECT_TRUE(
      outputRowsToRedraw(layoutView({640, 200}, Aspect::fourThree, {640, 480}), {Monitor::white, true}, {0, -1})
          .empty());
}

// --- the monitor ----------------------------------------------------------------

TEST(ViewLook, MonitorsHaveNames) {
  for (Monitor m : {Monitor::white, Monitor::green, Monitor::amber}) EXPECT_EQ(monitorNamed(monitorName(m)), m);
  EXPECT_EQ(monitorName(Monitor::amber), "amber");
  for (std::string_view wrong : {"", "Green", "blue", "amber "}) EXPECT_FALSE(monitorNamed(wrong)) << wrong;
}

TEST(ViewLook, LitPixelsShowThePhosphor) {
  // Green after P1, amber after P3: the hue of each, as the colours are ordered.
  const std::uint32_t green = phosphorColour(Monitor::green), amber = phosphorColour(Monitor::amber);
  EXPECT_EQ(phosphorColour(Monitor::white), 0xFFFFFFu);
  EXPECT_EQ((green >> 8) & 0xFF, 0xFFu);
  EXPECT_LT((green >> 16) & 0xFF, 0x40u);
  EXPECT_EQ((amber >> 16) & 0xFF, 0xFFu);
  EXPECT_GT((amber >> 8) & 0xFF, 0x80u);
  EXPECT_LT(amber & 0xFF, 0x40u);

  const Picture lit = litPicture(64, 20);
  for (Monitor m : {Monitor::white, Monitor::green, Monitor::amber}) {
    const ViewPixels v = render(lit, Aspect::fourThree, {64, 48}, {m, false});
    EXPECT_TRUE(std::all_of(v.words.begin(), v.words.end(), [&](std::uint32_t w) {
      return w == (0xFF000000u | phosphorColour(m));
    })) << monitorName(m);
  }
  // The page's byte order: R, G, B, A.
  const ViewPixels bytes =
      render(lit, Aspect::fourThree, {64, 48}, {Monitor::amber, false}, whiteOnBlack, PixelOrder::rgbaBytes);
  EXPECT_EQ(bytes.words[0], 0xFF000000u | ((amber & 0xFF) << 16) | (amber & 0xFF00) | ((amber >> 16) & 0xFF));
}

TEST(ViewLook, TheTextScreenKeepsItsColoursOnlyOnTheWhiteMonitor) {
  struct Case {
    ShownColours colours;
    Monitor monitor;
    ShownColours shown;
  };
  const Case cases[] = {
      {{0xAAAAAA, 0x000000}, Monitor::white, {0xAAAAAA, 0x000000}},
      {{0xAAAAAA, 0x0000AA}, Monitor::white, {0xAAAAAA, 0x0000AA}},
      {{0xFFFFFF, 0x000000}, Monitor::green, {0x00FF00, 0x000000}},
      {{0xAAAAAA, 0x000000}, Monitor::green, {0x00AA00, 0x000000}},  // grey: two thirds bright
      {{0xAAAAAA, 0x0000AA}, Monitor::green, {0x00AA00, 0x001300}},  // blue is dark: 0.114 of its value
      {{0xAAAAAA, 0x000000}, Monitor::amber, {0xAA6F00, 0x000000}},
  };
  for (const Case& c : cases) {
    const ShownColours shown = onMonitor(c.colours, c.monitor);
    EXPECT_EQ(shown.lit, c.shown.lit) << monitorName(c.monitor) << std::hex << " " << c.colours.lit;
    EXPECT_EQ(shown.dark, c.shown.dark) << monitorName(c.monitor) << std::hex << " " << c.colours.dark;
  }
}

// --- the picture tube -----------------------------------------------------------

TEST(ViewLook, ScanLinesShowOnlyWhereAPictureRowSpansTwoOutputRows) {
  const Picture lit = litPicture(64, 20);
  const std::uint32_t white = 0xFFFFFFFFu;
  for (int height : {20, 30, 39, 40, 48, 60, 80, 144}) {
    const double rows = height / 20.0;
    const ViewLayout layout = layoutView({64, 20}, Aspect::square, {1000, height});
    ASSERT_EQ(layout.target.height, height);
    ViewPixels v;
    renderView(lit, whiteOnBlack, PixelOrder::xrgb, layout, v, {Monitor::white, true});
    const Rect t = layout.target;
    // A lit field glows evenly: every pixel of a row is the same.
    for (int y = 0; y < height; ++y)
      for (int x = t.x; x < t.x + t.width; ++x) ASSERT_EQ(at(v, x, y), at(v, t.x, y)) << height << " row " << y;
    auto shade = [&](int y) { return brightness(at(v, t.x, y)); };
    if (rows < 2) {
      for (int y = 0; y < height; ++y) EXPECT_EQ(at(v, t.x, y), white) << height << " row " << y;
      continue;
    }
    // Near every boundary between two picture rows an output row is dark, and every
    // picture row has a bright output row.
    for (int boundary = 1; boundary < 20; ++boundary) {
      const int y = static_cast<int>(boundary * rows);
      EXPECT_LT(std::min(shade(y - 1), shade(y)), 0.97) << height << " boundary " << boundary;
      double brightest = 0;
      for (int inRow = y; inRow < static_cast<int>((boundary + 1) * rows); ++inRow)
        brightest = std::max(brightest, shade(inRow));
      EXPECT_GE(brightest, 0.98) << height << " row " << boundary;
    }
  }
}

TEST(ViewLook, ThePictureTubeKeepsEveryRowAsBrightOnAverage) {
  // Per picture row, over the part of the output it takes (an output row across a
  // boundary counts for both rows by its share), as a share of full brightness: the
  // scan lines take a little light, the glow spreads some to the dark pixels beside and
  // the rows next to lit ones.
  const Picture pictures[] = {busyPicture(640, 200), litPicture(640, 200),
                              pictureOf(640, 200, [](int, int y) { return y % 2 == 0; }),
                              pictureOf(640, 200, [](int x, int y) { return (x + y) % 2 == 0; }),
                              pictureOf(640, 200, [](int x, int y) { return y == 100 && x % 8 < 4; })};
  for (const Picture& p : pictures) {
    for (Size output : {Size{640, 480}, Size{1920, 1440}, Size{960, 720}, Size{400, 300}}) {
      const ViewPixels plain = render(p, Aspect::fourThree, output, {});
      const ViewPixels crt = render(p, Aspect::fourThree, output, {Monitor::white, true});
      const double rows = output.height / 200.0;
      std::vector<double> before(200), after(200);
      for (int y = 0; y < output.height; ++y) {
        const double top = y / rows, bottom = (y + 1) / rows;
        for (int row = static_cast<int>(top); row < 200 && row < bottom; ++row) {
          const double share = std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row));
          before[static_cast<std::size_t>(row)] += share * rowBrightness(plain, y);
          after[static_cast<std::size_t>(row)] += share * rowBrightness(crt, y);
        }
      }
      for (int row = 0; row < 200; ++row)
        EXPECT_NEAR(after[static_cast<std::size_t>(row)], before[static_cast<std::size_t>(row)], 0.05)
            << output.width << "x" << output.height << " row " << row;
    }
  }
}

TEST(ViewLook, ALitPixelGlowsIntoItsNeighbours) {
  // A short line; square pixels three output pixels wide and high: it covers 24..38 x 15..17.
  const Picture dot = pictureOf(20, 10, [](int x, int y) { return x >= 8 && x <= 12 && y == 5; });
  const ViewPixels plain = render(dot, Aspect::square, {60, 30}, {});
  const ViewPixels crt = render(dot, Aspect::square, {60, 30}, {Monitor::white, true});
  EXPECT_EQ(brightness(at(plain, 23, 16)), 0);
  EXPECT_EQ(brightness(at(plain, 31, 14)), 0);
  EXPECT_GT(brightness(at(crt, 23, 16)), 0.05);  // beside
  EXPECT_GT(brightness(at(crt, 31, 14)), 0.02);  // above, fainter
  EXPECT_GT(brightness(at(crt, 31, 18)), 0.02);  // below
  EXPECT_GT(brightness(at(crt, 31, 16)), 0.6);   // the dot itself stays bright
  EXPECT_EQ(brightness(at(crt, 31, 5)), 0);      // far away nothing
}

}  // namespace
}  // namespace zed

namespace zed {
namespace {

// A host's view redraws what changed, and everything when the look or the size changes.
TEST(ShownView, AChangeRedrawsItsBandAndTheSameAsAWholeFrame) {
  const Size output{800, 600};
  ShownView view;
  Picture picture = busyPicture(640, 200);
  RowSpan rows =
      updateShownView(view, picture, whiteOnBlack, Look{}, Aspect::fourThree, PixelOrder::xrgb, output, false);
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.last, output.height - 1);
  EXPECT_TRUE(updateShownView(view, picture, whiteOnBlack, Look{}, Aspect::fourThree, PixelOrder::xrgb, output, false)
                  .empty());

  picture.lit[static_cast<std::size_t>(100 * 640 + 7)] ^= 1;
  rows = updateShownView(view, picture, whiteOnBlack, Look{}, Aspect::fourThree, PixelOrder::xrgb, output, false);
  EXPECT_FALSE(rows.empty());
  EXPECT_LT(rows.last - rows.first, 10);
  EXPECT_EQ(view.pixels.words, render(picture, Aspect::fourThree, output, Look{}).words);

  const Look amber{Monitor::amber, true};
  rows = updateShownView(view, picture, whiteOnBlack, amber, Aspect::fourThree, PixelOrder::xrgb, output, false);
  EXPECT_EQ(rows.last - rows.first, output.height - 1);
  EXPECT_EQ(
      updateShownView(view, picture, whiteOnBlack, amber, Aspect::fourThree, PixelOrder::xrgb, output, true).last -
          rows.first,
      output.height - 1);
}

}  // namespace
}  // namespace zed
