#pragma once
// The region's outline as the pack's rings: small islands and lakes dropped, every
// border taken once (so two neighbours share the same simplified line), simplified
// with GEOS's topology-preserving simplifier to a budget of points, rounded to whole
// map units.
#include <cstdint>
#include <vector>

#include "mappack/geos_handle.h"

namespace zed::mappack {

struct IntPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(IntPoint, IntPoint) = default;
};

// A closed ring: the last point equals the first.
using Ring = std::vector<IntPoint>;

struct Outline {
  std::vector<Ring> rings;
  double tolerance = 0;  // the simplifier's distance, map units
  int pointCount() const;
};

// The polygons without the islands and holes smaller than minimumArea (square map units).
Geometry dropSmallParts(const GeosContext& geos, const GEOSGeometry& polygons, double minimumArea);

// Every border of the polygons once: their rings noded where they meet and merged into
// lines from one junction to the next.
Geometry borderLines(const GeosContext& geos, const GEOSGeometry& polygons);

// The faces that the simplified lines enclose, as rings of whole map units: the largest
// first, with at most pointBudget points in all at the smallest distance that allows.
// Throws InputError when no distance keeps every face within the budget.
Outline simplifyToBudget(const GeosContext& geos, const GEOSGeometry& lines, int pointBudget);

}  // namespace zed::mappack
