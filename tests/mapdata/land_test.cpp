// Inside a ring, or near enough to its line.
#include <gtest/gtest.h>

#include "mapdata/land.h"

namespace zed {
namespace {

MapPoint at(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// An outline whose ring 2 (points 210-213) is the triangle (0,0) (10,0) (0,10); every
// other point stays at (0,0).
BorderOutline triangle() {
  BorderOutline o;
  const MapPoint corners[] = {at(0, 0), at(10, 0), at(0, 10), at(0, 0)};
  for (int k = 0; k < 4; ++k) {
    o.longitude[210 + k] = corners[k].x;
    o.latitude[210 + k] = corners[k].y;
  }
  return o;
}

TEST(Land, InsideOrWithinOneUnitOfTheLine) {
  const BorderOutline o = triangle();
  const struct {
    MapPoint p;
    bool inside;
    bool on;
  } cases[] = {
      {at(2, 2), true, true},      // well inside
      {at(5, 6), false, true},     // outside, 0.71 from the long side
      {at(6, 6), false, false},    // outside, 1.41 from it
      {at(-1, 5), false, true},    // exactly 1 from the west side
      {at(-2, 5), false, false},   // 2 from it
      {at(11, -1), false, false},  // beyond a corner: 1.41 from it
      {at(5, -1), false, true},    // exactly 1 below the south side
  };
  for (const auto& c : cases) {
    EXPECT_EQ(insideRing(o, 2, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(onRing(o, 2, c.p), c.on) << c.p.x << "," << c.p.y;
  }
  EXPECT_DOUBLE_EQ(distanceToRing(o, 2, at(-3, 4)), 3.0);
}

}  // namespace
}  // namespace zed
