/*
 * Takes the region's polygons to whole-unit rings in three steps that must run in this order:
 * dropSmallParts removes what is too small, borderLines turns the remaining rings into a network
 * of shared lines, and simplifyToBudget looks for a distance at which that network has few enough
 * points. Each distance is tried from the unsimplified lines through facesAt, so errors do not
 * build up from one try to the next. Neighbours stay joined because a common border is a single
 * line when it is simplified.
 */
#include "mappack/outline_simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "mappack/input_error.h"

namespace zed::mappack {

namespace {

// Coordinates are put on this grid (map units) before the borders are noded, so that
// two neighbours' copies of one border meet as one line.
constexpr double nodingGrid = 0.001;
// The simplifier's distance is searched between 0 and this (map units), in steps.
constexpr double coarsestTolerance = 4096;
// Each step halves the interval. The widest one, from 2048 to 4096, is about 0.000002 map units
// after 30 steps.
constexpr int searchSteps = 30;

Geometry clone(const GeosContext& geos, const GEOSGeometry& g) {
  return own(geos, GEOSGeom_clone_r(geos.get(), &g), "copying a geometry");
}

// The ring is measured as a polygon without holes, because a bare ring is a line and has no area.
// createPolygon takes ownership of the shell, so the copy is not freed here.
double ringArea(const GeosContext& geos, const GEOSGeometry& ring) {
  GEOSGeometry* shell = GEOSGeom_clone_r(geos.get(), &ring);
  Geometry polygon = own(geos, GEOSGeom_createPolygon_r(geos.get(), shell, nullptr, 0), "measuring a ring");
  double area = 0;
  GEOSArea_r(geos.get(), polygon.get(), &area);
  return area;
}

// Rounds each point to the nearest whole unit, held within the 16-bit range, and drops a point
// equal to the one before: (0.2, 0.1) and (0.4, 0.3) both become (0, 0) and are kept once. A
// closed ring stays closed, since its equal ends round alike, but it may shrink to one point.
Ring roundedRing(const GeosContext& geos, const GEOSGeometry& ring) {
  const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(geos.get(), &ring);
  unsigned size = 0;
  GEOSCoordSeq_getSize_r(geos.get(), sequence, &size);
  Ring out;
  for (unsigned i = 0; i < size; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(geos.get(), sequence, i, &x, &y);
    const auto whole = [](double v) {
      return static_cast<std::int16_t>(std::clamp<long>(std::lround(v), std::numeric_limits<std::int16_t>::min(),
                                                        std::numeric_limits<std::int16_t>::max()));
    };
    const IntPoint p{whole(x), whole(y)};
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  return out;
}

// The shoelace sum over a closed ring; its sign depends on the ring's direction, hence labs. Left
// doubled it is a whole number and compares exactly. A square with corners (0, 0) and (2, 2) gives
// 0 + 4 + 4 + 0 = 8, twice its area of 4.
long twiceArea(const Ring& ring) {
  long sum = 0;
  for (std::size_t i = 1; i < ring.size(); ++i)
    sum += long{ring[i - 1].x} * ring[i].y - long{ring[i].x} * ring[i - 1].y;
  return std::labs(sum);
}

// Builds the outline for one distance; 0 means the lines as they are. Only the outer ring of each
// face is taken, yet lakes are not lost: the polygonizer returns the area inside a hole as a face
// of its own.
Outline facesAt(const GeosContext& geos, const GEOSGeometry& lines, double tolerance) {
  Geometry simple = tolerance > 0
                        ? own(geos, GEOSTopologyPreserveSimplify_r(geos.get(), &lines, tolerance), "simplifying")
                        : clone(geos, lines);
  const GEOSGeometry* input[] = {simple.get()};
  Geometry faces = own(geos, GEOSPolygonize_r(geos.get(), input, 1), "finding the faces");
  Outline outline;
  outline.tolerance = tolerance;
  const int count = GEOSGetNumGeometries_r(geos.get(), faces.get());
  for (int i = 0; i < count; ++i) {
    const GEOSGeometry* face = GEOSGetGeometryN_r(geos.get(), faces.get(), i);
    Ring ring = roundedRing(geos, *GEOSGetExteriorRing_r(geos.get(), face));
    // A ring of fewer than three distinct points has shrunk to nothing at whole units.
    if (ring.size() >= 4 && ring.front() == ring.back()) outline.rings.push_back(std::move(ring));
  }
  std::stable_sort(outline.rings.begin(), outline.rings.end(),
                   [](const Ring& a, const Ring& b) { return twiceArea(a) > twiceArea(b); });
  return outline;
}

}  // namespace

// Counts points as the pack lists them: a triangle counts 4 with its closing point, and a border
// between two faces counts in both rings.
int Outline::pointCount() const {
  int count = 0;
  for (const Ring& ring : rings) count += static_cast<int>(ring.size());
  return count;
}

// An island is judged by its outer ring alone, so a large lake in it does not make it smaller. A
// hole below the limit is left out and so becomes land; a part exactly at the limit stays.
Geometry dropSmallParts(const GeosContext& geos, const GEOSGeometry& polygons, double minimumArea) {
  std::vector<GEOSGeometry*> kept;
  const int parts = GEOSGetNumGeometries_r(geos.get(), &polygons);
  for (int i = 0; i < parts; ++i) {
    const GEOSGeometry* part = GEOSGetGeometryN_r(geos.get(), &polygons, i);
    if (GEOSGeomTypeId_r(geos.get(), part) != GEOS_POLYGON) continue;
    const GEOSGeometry* shell = GEOSGetExteriorRing_r(geos.get(), part);
    if (ringArea(geos, *shell) < minimumArea) continue;
    std::vector<GEOSGeometry*> holes;
    for (int h = 0; h < GEOSGetNumInteriorRings_r(geos.get(), part); ++h) {
      const GEOSGeometry* hole = GEOSGetInteriorRingN_r(geos.get(), part, h);
      if (ringArea(geos, *hole) >= minimumArea) holes.push_back(GEOSGeom_clone_r(geos.get(), hole));
    }
    // The new polygon takes ownership of the copied shell and holes, as the collection below does
    // of the polygons; only the pointer arrays remain ours.
    kept.push_back(GEOSGeom_createPolygon_r(geos.get(), GEOSGeom_clone_r(geos.get(), shell), holes.data(),
                                            static_cast<unsigned>(holes.size())));
  }
  return own(
      geos,
      GEOSGeom_createCollection_r(geos.get(), GEOS_MULTIPOLYGON, kept.data(), static_cast<unsigned>(kept.size())),
      "collecting the polygons");
}

// Expects parts that are all polygons, as dropSmallParts returns them. A border between neighbours
// enters the list twice, once from each ring; the union splits the lines where they meet and keeps
// one copy, and the merge joins the pieces between junctions.
Geometry borderLines(const GeosContext& geos, const GEOSGeometry& polygons) {
  std::vector<GEOSGeometry*> lines;
  const int parts = GEOSGetNumGeometries_r(geos.get(), &polygons);
  for (int i = 0; i < parts; ++i) {
    const GEOSGeometry* part = GEOSGetGeometryN_r(geos.get(), &polygons, i);
    const auto addRing = [&](const GEOSGeometry* ring) {
      GEOSCoordSequence* sequence = GEOSCoordSeq_clone_r(geos.get(), GEOSGeom_getCoordSeq_r(geos.get(), ring));
      lines.push_back(GEOSGeom_createLineString_r(geos.get(), sequence));
    };
    addRing(GEOSGetExteriorRing_r(geos.get(), part));
    for (int h = 0; h < GEOSGetNumInteriorRings_r(geos.get(), part); ++h)
      addRing(GEOSGetInteriorRingN_r(geos.get(), part, h));
  }
  Geometry all = own(geos,
                     GEOSGeom_createCollection_r(geos.get(), GEOS_MULTILINESTRING, lines.data(),
                                                 static_cast<unsigned>(lines.size())),
                     "collecting the borders");
  // This must come before the union: copies at 10.0004 and 9.9996 both move to 10.000 and
  // coincide, where otherwise they would stay two lines with a sliver between them.
  Geometry gridded =
      own(geos, GEOSGeom_setPrecision_r(geos.get(), all.get(), nodingGrid, 0), "putting the borders on a grid");
  Geometry noded = own(geos, GEOSUnaryUnion_r(geos.get(), gridded.get()), "noding the borders");
  return own(geos, GEOSLineMerge_r(geos.get(), noded.get()), "merging the borders");
}

Outline simplifyToBudget(const GeosContext& geos, const GEOSGeometry& lines, int pointBudget) {
  Outline exact = facesAt(geos, lines, 0);
  if (exact.pointCount() <= pointBudget) return exact;
  // A distance may flatten an island no wider than about itself, but one that loses a
  // larger face (a province whose border lines fall onto each other) makes a different
  // map, not a simpler one.
  // Nor may the faces lose a tenth of their area.
  const auto area = [](const Outline& o) {
    double sum = 0;
    for (const Ring& r : o.rings) sum += twiceArea(r) / 2.0;
    return sum;
  };
  const double exactArea = area(exact);
  const auto keepsTheFaces = [&](const Outline& o) {
    // At distance 2 this is 16 square units: every unsimplified ring of at least that area must
    // still be matched in the count of rings, while smaller ones may vanish.
    const double smallest = 4 * o.tolerance * o.tolerance;
    const auto needed = std::count_if(exact.rings.begin(), exact.rings.end(),
                                      [&](const Ring& r) { return twiceArea(r) / 2.0 >= smallest; });
    return static_cast<long>(o.rings.size()) >= needed && area(o) >= 0.9 * exactArea;
  };
  const auto fits = [&](const Outline& o) { return o.pointCount() <= pointBudget && keepsTheFaces(o); };
  // The message names the coarsest outline that keeps every ring that must stay, which
  // has more points than the budget, and what each way out would take.
  const auto tooFew = [&](const Outline& keeping) {
    // There is at least one ring here, as an outline without any has 0 points and was returned
    // above. The value is twice an area: a ring of 6 square units is reported as about 6, with 12
    // suggested for --min-area.
    long smallest = std::numeric_limits<long>::max();
    for (const Ring& r : exact.rings) smallest = std::min(smallest, twiceArea(r));
    // Measured on the rebuilt faces, which are a little smaller than the polygons
    // --min-area measures: twice the area leaves the ring out.
    const long suggested = std::max(1L, smallest);
    return InputError("the outline needs more than " + std::to_string(pointBudget) + " points (--points): its " +
                      std::to_string(exact.rings.size()) + " rings have " + std::to_string(exact.pointCount()) +
                      " points, and simplified as far as it can be without losing a ring it still has " +
                      std::to_string(keeping.pointCount()) + "; allow that many with --points " +
                      std::to_string(keeping.pointCount()) +
                      ", or leave out small islands and lakes with a larger --min-area (the smallest ring encloses "
                      "about " +
                      std::to_string(smallest / 2) + " square map units; --min-area " + std::to_string(suggested) +
                      " leaves it out)");
  };
  // Doubles the distance until the outline fits, which leaves the answer between tooFine, which
  // did not fit, and coarse, which did. If 1 and 2 give too many points and 4 fits, the halving
  // below starts between 2 and 4.
  double tooFine = 0, coarse = 1;
  Outline keeping = exact;  // the coarsest yet that keeps the faces
  Outline best = facesAt(geos, lines, coarse);
  while (!fits(best)) {
    // Can be true only on the first pass, at distance 1; later outlines are checked before they
    // become best.
    if (!keepsTheFaces(best)) throw tooFew(keeping);
    keeping = best;
    if (coarse * 2 > coarsestTolerance) throw tooFew(keeping);
    tooFine = coarse;
    coarse *= 2;
    Outline next = facesAt(geos, lines, coarse);
    if (!keepsTheFaces(next)) throw tooFew(keeping);
    best = std::move(next);
  }
  // best is replaced only by an outline that fits, so the result keeps to the budget and the faces
  // wherever the halving ends.
  for (int step = 0; step < searchSteps; ++step) {
    const double middle = (tooFine + coarse) / 2;
    Outline candidate = facesAt(geos, lines, middle);
    if (fits(candidate)) {
      coarse = middle;
      best = std::move(candidate);
    } else {
      tooFine = middle;
    }
  }
  return best;
}

}  // namespace zed::mappack
