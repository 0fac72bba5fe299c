#pragma once
// Where a map point lies relative to the outline: used to check the place table, not
// by the game itself.
#include "mapdata/border_outline.h"
#include "mapdata/map_point.h"

namespace zed {

// A place counts as on a ring when it lies inside it or at most this far from its line
// (places on a coast or a border), in map units.
inline constexpr double landMargin = 1.0;

// Inside the closed line of the ring (even-odd rule).
bool insideRing(const BorderOutline& outline, int ring, MapPoint p);

// The shortest distance from the point to the line of the ring, in map units.
double distanceToRing(const BorderOutline& outline, int ring, MapPoint p);

// Inside the ring or within landMargin of its line.
bool onRing(const BorderOutline& outline, int ring, MapPoint p);

// The first ring the point is on, or 0 when it lies in the water.
int landRing(const BorderOutline& outline, MapPoint p);

}  // namespace zed
