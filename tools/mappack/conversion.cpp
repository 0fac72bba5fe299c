#include "mappack/conversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mapdata/map_pack.h"

namespace zed::mappack {

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": it cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw InputError(path + ": it cannot be read");
  return text.str();
}

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

Conversion convert(const ConversionRequest& request) {
  PlaceList list;
  try {
    list = parsePlaces(readFile(request.placesPath));
  } catch (const std::invalid_argument& error) {
    throw InputError(request.placesPath + ": " + error.what());
  }

  GeosContext geos;
  Region region = loadRegion(geos, request.outline);
  Geometry land = dropSmallParts(geos, *region.polygons, request.minimumArea);
  if (GEOSGetNumGeometries_r(geos.get(), land.get()) == 0) {
    throw InputError(request.outline.path + ": every polygon is smaller than --min-area " +
                     fixed(request.minimumArea, 1));
  }
  Geometry lines = borderLines(geos, *land);

  Conversion result;
  result.outline = simplifyToBudget(geos, *lines, request.pointBudget);
  const Projection project = [&](double latitude, double longitude) { return region.project(latitude, longitude); };
  Selection selection = selectPlaces(geos, *land, project, list, request.rules);
  result.places = std::move(selection.places);
  result.rejected = std::move(list.rejected);
  result.rejected.insert(result.rejected.end(), selection.rejected.begin(), selection.rejected.end());
  std::stable_sort(result.rejected.begin(), result.rejected.end(),
                   [](const RejectedRow& a, const RejectedRow& b) { return a.line < b.line; });
  const bool levelOne =
      std::any_of(result.places.begin(), result.places.end(), [](const PackPlace& p) { return p.level == 1; });
  if (!levelOne) throw InputError(request.placesPath + ": no place of level 1 is left; a game needs at least one");

  result.metresPerUnitEast = region.fit.metresPerUnitEast;
  result.metresPerUnitNorth = region.fit.metresPerUnitNorth;
  result.centreLatitude = region.centreLatitude;
  result.centreLongitude = region.centreLongitude;
  result.featureCount = region.featureCount;
  result.layerName = region.layerName;

  const auto fileName = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
  PackText text = request.text;
  text.comments.insert(
      text.comments.begin(),
      {"Made by zedividud-mappack from the outline " + fileName(request.outline.path) + " (layer " +
           region.layerName + ", " + std::to_string(region.featureCount) + " features) and the places " +
           fileName(request.placesPath) + ".",
       "Projection: Lambert azimuthal equal-area centred on " + fixed(region.centreLatitude, 3) + " N " +
           fixed(region.centreLongitude, 3) + " E; one map unit is " + fixed(region.fit.metresPerUnitEast, 0) +
           " m east and " + fixed(region.fit.metresPerUnitNorth, 0) + " m north.",
       "Outline: " + std::to_string(result.outline.pointCount()) + " points in " +
           std::to_string(result.outline.rings.size()) + " rings, simplified within " +
           fixed(result.outline.tolerance, 2) + " map units."});
  result.pack = packText(text, result.outline, result.places);
  // The game's own loader reads the pack back (a level that would never find a next
  // place, for one): what it would refuse is not written.
  const PackResult loaded = parseMapPack(result.pack);
  if (!loaded.pack) throw InputError("the game would refuse this pack: " + packErrorText("pack", loaded.error));
  return result;
}

}  // namespace zed::mappack
