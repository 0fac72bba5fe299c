// The border outline: its rings, the loaded points and the segments drawn.
#include <gtest/gtest.h>

#include "mapdata/border_outline.h"
#include "support/loading_screen.h"

namespace zed {
namespace {

using testing::litPixels;
using testing::LoadingScreen;

// The casts make the narrowing from int explicit, because brace initialisation refuses an implicit
// one for values not known at compile time.
MapPoint at(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// The rings as first and last point.
constexpr struct {
  // Both ends are inclusive and count from 1. Each ring starts one past the end of the ring before
  // it, and its last point repeats the coordinates of its first.
  int first, last;
} rings[] = {{1, 209},   {210, 213}, {214, 226}, {227, 241}, {242, 261}, {262, 280}, {281, 289},
             {290, 297}, {298, 309}, {310, 317}, {318, 326}, {327, 330}, {331, 334}};

// The base class and outline are constructed before the constructor body runs, so the load draws
// on a finished screen and fills a finished outline.
struct LoadedOutline : LoadingScreen {
  LoadedOutline() {
    DataReader reader;
    loadBorderOutline(screen, reader, outline);
  }
  BorderOutline outline;
};

TEST(BorderOutline, RingsCoverThePointsInOrder) {
  for (int r = 1; r <= 13; ++r) {
    EXPECT_EQ(ringFirst(r), rings[r - 1].first) << r;
    EXPECT_EQ(ringLast(r), rings[r - 1].last) << r;
    EXPECT_EQ(ringOf(rings[r - 1].first), r);
    EXPECT_EQ(ringOf(rings[r - 1].last), r);
  }
}

TEST(BorderOutline, LoadedPointsAreInMapUnits) {
  const LoadedOutline s;
  EXPECT_EQ(s.outline.point(1), at(478, 5297));
  EXPECT_EQ(s.outline.point(2), at(472, 5297));
  EXPECT_EQ(s.outline.point(209), s.outline.point(1));
  EXPECT_EQ(s.outline.point(333), at(658, 5353));
  EXPECT_EQ(s.outline.point(334), at(657, 5355));
  EXPECT_EQ(s.outline.point(334), s.outline.point(331));
}

TEST(BorderOutline, EveryRingIsClosedAndWithinBothWindows) {
  const LoadedOutline s;
  for (const auto& r : rings) EXPECT_EQ(s.outline.point(r.last), s.outline.point(r.first)) << r.first;
  for (int i = 1; i <= outlinePointCount; ++i) {
    const MapPoint p = s.outline.point(i);
    EXPECT_TRUE(p.x >= 335 && p.x <= 720 && p.y >= 5075 && p.y <= 5355) << i;
  }
}

TEST(BorderOutline, SegmentsStayWithinTheirRings) {
  const std::vector<OutlineSegment> segments = outlineSegments();
  // A ring of n points gives n - 1 segments, so 334 points in 13 rings give 334 - 13 = 321.
  ASSERT_EQ(segments.size(), 321u);
  EXPECT_EQ(segments.front(), (OutlineSegment{1, 2}));
  EXPECT_EQ(segments.back(), (OutlineSegment{333, 334}));
  // k runs on across the rings. Ring 1 uses 0 to 207, so segment 208 has to be {210, 211}; a join
  // {209, 210} would fail there.
  std::size_t k = 0;
  for (const auto& r : rings)
    for (int i = r.first + 1; i <= r.last; ++i, ++k) ASSERT_EQ(segments[k], (OutlineSegment{i - 1, i}));
}

TEST(BorderOutline, LoadingDrawsExactlyTheRingsAndDrawingRepeatsIt) {
  const LoadedOutline loaded;
  // The same points drawn ring by ring, and once more with the joins between rings.
  LoadingScreen rings13, joined;
  for (int i = 2; i <= outlinePointCount; ++i) {
    const MapPoint a = loaded.outline.point(i - 1), b = loaded.outline.point(i);
    joined.screen.drawLine(a, b);
    if (ringOf(i - 1) == ringOf(i)) rings13.screen.drawLine(a, b);
  }
  const auto picture = litPixels(loaded.screen);
  EXPECT_EQ(picture, litPixels(rings13.screen));
  // This shows that the joins, such as 209 to 210, light pixels of their own. Without it the
  // equality above could hold even if loading drew them.
  EXPECT_NE(picture, litPixels(joined.screen));

  // A fresh screen makes the redraw produce the whole picture by itself.
  LoadingScreen again;
  drawBorderOutline(again.screen, loaded.outline);
  EXPECT_EQ(litPixels(again.screen), picture);
}

}  // namespace
}  // namespace zed
