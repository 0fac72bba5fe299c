#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "mappack/conversion.h"
#include "mappack/game_frame.h"
#include "mappack/outline_simplify.h"
#include "mappack/region_source.h"

namespace zed::mappack {
namespace {

const std::string fixtures = MAPPACK_FIXTURES;

struct Extent {
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
};

Extent extentOf(const GeosContext& geos, const GEOSGeometry& g) {
  Extent e;
  GEOSGeom_getXMin_r(geos.get(), &g, &e.left);
  GEOSGeom_getXMax_r(geos.get(), &g, &e.right);
  GEOSGeom_getYMin_r(geos.get(), &g, &e.bottom);
  GEOSGeom_getYMax_r(geos.get(), &g, &e.top);
  return e;
}

std::string boxGeoJson(double west, double south, double east, double north) {
  char text[400];
  std::snprintf(
      text, sizeof text,
      R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[%g,%g],[%g,%g],[%g,%g],[%g,%g],[%g,%g]]]}})",
      west, south, east, south, east, north, west, north, west, south);
  return text;
}

std::string writeTemporary(const std::string& name, const std::string& text) {
  const auto path =
      std::filesystem::temp_directory_path() / ("mappack_test_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(path) << text;
  return path.string();
}

// A box of one degree by one degree shows on the game's map as wide, against its
// height, as the built-in map shows a box at its own latitude: cos(latitude) over
// cos(52.15) in map units, measured along the box's widest (southern) edge.
TEST(Projection, KeepsTheBuiltInMapsProportionsAtTheRegionsLatitude) {
  for (const double latitude : {0.0, 36.0, 52.15, 60.0, 70.0}) {
    GeosContext geos;
    const std::string path = writeTemporary("box.geojson", boxGeoJson(4.5, latitude - 0.5, 5.5, latitude + 0.5));
    const Region region = loadRegion(geos, {path, "", "", std::nullopt, ""});
    const Extent e = extentOf(geos, *region.polygons);
    const double widest = std::max(0.0, latitude - 0.5);
    const double expected =
        std::cos(widest * std::numbers::pi / 180) / std::cos(builtinLatitude * std::numbers::pi / 180);
    EXPECT_NEAR((e.right - e.left) / (e.top - e.bottom), expected, 0.01 * expected) << latitude;
    EXPECT_GE(e.left, frameLeft - 0.01);
    EXPECT_LE(e.right, frameRight + 0.01);
    EXPECT_GE(e.bottom, frameBottom - 0.01);
    EXPECT_LE(e.top, frameTop + 0.01);
    // A place projects with the outline: the box's centre lands on its middle.
    const UnitPoint centre = region.project(latitude, 5.0);
    EXPECT_NEAR(centre.x, (e.left + e.right) / 2, 0.5);
    std::filesystem::remove(path);
  }
}

TEST(Projection, ARegionUnderTheScreensTextsIsMovedOrShrunkClearOfThem) {
  // A square region fills the frame's height, so its corners reach the title and the
  // announcement box unless it is moved or made smaller.
  std::vector<MetrePoint> square;
  for (int i = 0; i <= 40; ++i) {
    const double t = -150000 + 7500.0 * i;
    square.insert(square.end(), {{t, -150000}, {t, 150000}, {-150000, t}, {150000, t}});
  }
  const FrameFit fit = fitFrame(square);
  for (const MetrePoint& p : square) EXPECT_FALSE(onScreenTexts(fit.toUnits(p))) << p.east << " " << p.north;
}

TEST(Projection, TheFilterAndTheLayerPickOneRegion) {
  GeosContext geos;
  const Region west = loadRegion(geos, {fixtures + "/two_provinces.geojson", "", "name = 'West'", std::nullopt, ""});
  EXPECT_EQ(west.featureCount, 1);
  EXPECT_EQ(GEOSGetNumGeometries_r(geos.get(), west.polygons.get()), 2);  // the province and its island
  EXPECT_THROW(loadRegion(geos, {fixtures + "/two_provinces.geojson", "", "name = 'Nergens'", std::nullopt, ""}),
               InputError);
  EXPECT_THROW(loadRegion(geos, {fixtures + "/two_provinces.geojson", "geen", "", std::nullopt, ""}), InputError);
  EXPECT_THROW(loadRegion(geos, {fixtures + "/places.csv.missing", "", "", std::nullopt, ""}), InputError);
}

// Squared distance from p to the segment a-b.
double distanceToSegment(IntPoint p, IntPoint a, IntPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  const double t = length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool isVertexOf(IntPoint p, const Ring& ring) { return std::find(ring.begin(), ring.end(), p) != ring.end(); }

TEST(Simplification, StaysWithinTheBudgetAndNeighboursShareTheirBorder) {
  GeosContext geos;
  const Region region = loadRegion(geos, {fixtures + "/two_provinces.geojson", "", "", std::nullopt, ""});
  Geometry land = dropSmallParts(geos, *region.polygons, 4);
  Geometry lines = borderLines(geos, *land);
  for (const int budget : {15, 30, 60, 200}) {
    const Outline outline = simplifyToBudget(geos, *lines, budget);
    EXPECT_LE(outline.pointCount(), budget);
    ASSERT_EQ(outline.rings.size(), 3u) << budget;  // two provinces and the island
    for (const Ring& ring : outline.rings) {
      EXPECT_GE(ring.size(), 4u);
      EXPECT_EQ(ring.front(), ring.back());
    }
    // Every point of one province that lies on the other's line is one of its points
    // too: the shared border was simplified once, not once for each side.
    const Ring& a = outline.rings[0];
    const Ring& b = outline.rings[1];
    int shared = 0;
    for (const IntPoint p : a) {
      bool onB = false;
      for (std::size_t i = 1; i < b.size() && !onB; ++i) onB = distanceToSegment(p, b[i - 1], b[i]) < 0.01;
      if (onB) {
        ++shared;
        EXPECT_TRUE(isVertexOf(p, b)) << budget << ": (" << p.x << ", " << p.y << ")";
      }
    }
    EXPECT_GE(shared, 2) << budget;
  }
  // The full border holds 19 zigzag points on each side; the largest budget keeps them all.
  EXPECT_GE(simplifyToBudget(geos, *lines, 200).pointCount(), 2 * 19);
}

TEST(Simplification, ABudgetTooSmallForTheRingsIsRefused) {
  GeosContext geos;
  const Region region = loadRegion(geos, {fixtures + "/two_provinces.geojson", "", "", std::nullopt, ""});
  Geometry land = dropSmallParts(geos, *region.polygons, 4);
  Geometry lines = borderLines(geos, *land);
  EXPECT_THROW(simplifyToBudget(geos, *lines, 5), InputError);  // two rings need 8 points at least
}

TEST(Simplification, SmallIslandsAreLeftOut) {
  GeosContext geos;
  const Region region = loadRegion(geos, {fixtures + "/two_provinces.geojson", "", "", std::nullopt, ""});
  const double islandArea = 1e9;  // larger than the island, smaller than the provinces
  Geometry land = dropSmallParts(geos, *region.polygons, 2000);
  EXPECT_EQ(GEOSGetNumGeometries_r(geos.get(), land.get()), 2);
  Geometry none = dropSmallParts(geos, *region.polygons, islandArea);
  EXPECT_EQ(GEOSGetNumGeometries_r(geos.get(), none.get()), 0);
}

}  // namespace
}  // namespace zed::mappack
