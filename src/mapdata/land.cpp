/*
 * Tests a point against the rings by counting edge crossings and, failing that, by measuring the
 * distance to the line. The ring bounds come from the built-in table, so the outline passed in
 * must be laid out like the built-in one.
 */
#include "mapdata/land.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zed {

bool insideRing(const BorderOutline& outline, int ring, MapPoint p) {
  // The ring's last point repeats its first, so its segments are i-1 -> i.
  bool inside = false;
  for (int i = ringFirst(ring) + 1; i <= ringLast(ring); ++i) {
    const MapPoint a = outline.point(i - 1);
    const MapPoint b = outline.point(i);
    // An end point level with p counts as below, so a corner shared by two edges is not counted
    // twice. Horizontal edges fail the test, which keeps the division below from meeting zero.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double crossX = a.x + static_cast<double>(p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < crossX) inside = !inside;
    }
  }
  return inside;
}

double distanceToRing(const BorderOutline& outline, int ring, MapPoint p) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = ringFirst(ring) + 1; i <= ringLast(ring); ++i) {
    const MapPoint a = outline.point(i - 1);
    const MapPoint b = outline.point(i);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment, held to its ends; a segment
    // of no length is measured from its single point.
    const double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

bool onRing(const BorderOutline& outline, int ring, MapPoint p) {
  return insideRing(outline, ring, p) || distanceToRing(outline, ring, p) <= landMargin;
}

int landRing(const BorderOutline& outline, MapPoint p) {
  for (int ring = 1; ring <= static_cast<int>(ringStarts.size()); ++ring)
    if (onRing(outline, ring, p)) return ring;
  return 0;
}

}  // namespace zed
