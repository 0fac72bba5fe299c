/*
 * Turns an outline and a CSV list of places into the text of a pack, held in memory and not
 * written here. The outline is loaded, rid of small parts and simplified, then the places are
 * selected against the same land, and the result must pass the playability checks before any text
 * is made. The finished text goes through the game's own parser, and a refusal there is translated
 * back to the CSV file. Faults in the inputs leave as InputError; a failure of another kind passes
 * through unchanged.
 */
#include "mappack/conversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

// What is left must make a game: two places or more, one of them at level 1.
void requirePlayablePlaces(const ConversionRequest& request, const Conversion& result, int insideIfSwapped) {
  // The exchanged columns are tested first, because they also leave few or no places and the later
  // messages would then hide the cause. With 0 places kept and 40 inside when exchanged, the first
  // message is given; with 0 and 1 it is not, since one place makes no game either way.
  const std::string& file = request.placesPath;
  const int kept = static_cast<int>(result.places.size());
  if (insideIfSwapped > kept && insideIfSwapped >= 2) {
    throw InputError(
        file + ": the latitude and longitude columns look exchanged: " + std::to_string(insideIfSwapped) +
        " places outside the outline would lie inside it with the two exchanged, against " + std::to_string(kept) +
        " inside as they are; exchange the names latitude and longitude in "
        "the header line (latitude is north, 50 to 54 in the Netherlands; longitude east, 3 to 7)");
  }
  if (kept == 0) {
    throw InputError(file + ": no place is left" +
                     (result.rejected.empty() ? std::string(": the file lists none")
                                              : " of its rows (" + rejectionSummary(result.rejected) + ")") +
                     "; a game needs at least two places, and the report above says what to change");
  }
  if (kept == 1) {
    throw InputError(file + ": only one place is left, " + quoteField(result.places[0].name) + " (line " +
                     std::to_string(result.places[0].line) +
                     "); a game needs at least two, more than 20 map units apart, to ask one after the other");
  }
  if (std::none_of(result.places.begin(), result.places.end(), [](const PackPlace& p) { return p.level == 1; })) {
    throw InputError(file + ": no place of level 1 is left (" + std::to_string(kept) +
                     " places of other levels are); a game needs at least one: give the best known places level 1");
  }
}

// The game's refusal of the pack in the teacher's terms: the place by its name and its
// line in the CSV file, not by a line of the pack that was never written.
std::string refusalText(const ConversionRequest& request, const Conversion& result, const PackError& error) {
  std::string where = request.placesPath;
  std::size_t lineStart = 0;
  for (int line = 1; line < error.line && lineStart != std::string::npos; ++line) {
    lineStart = result.pack.find('\n', lineStart);
    if (lineStart != std::string::npos) ++lineStart;
  }
  if (error.line > 0 && lineStart != std::string::npos && result.pack.compare(lineStart, 6, "place ") == 0) {
    const std::string packLine = result.pack.substr(lineStart, result.pack.find('\n', lineStart) - lineStart);
    // The line is rebuilt from each place and compared whole, so this format must stay equal to
    // the one packText writes. Without a match the message loses its CSV line number but is still
    // given; two places with identical lines are both named.
    for (const PackPlace& place : result.places) {
      const std::string text = "place " + std::to_string(place.level) + " " + std::to_string(place.point.x) + " " +
                               std::to_string(place.point.y) + " " + place.name;
      if (text == packLine) where += ":" + std::to_string(place.line);
    }
  }
  std::string advice;
  // The advice hangs on the wording of the loader's message: if that text changes, the advice
  // silently disappears.
  if (error.message.find("more than 20 map units") != std::string::npos) {
    advice =
        "; each next place of a game must lie more than 20 map units (about a 20th of the map) from the last "
        "on both axes, so every level needs places spread over the region: give that level more places "
        "far apart (more rows, or a level column that puts places of other parts of the region there)";
  }
  return where + ": " + error.message + advice;
}

}  // namespace

// The map puts the kinds in alphabetical order and the stable sort by count keeps that order among
// equals, so counts of 2 "b", 5 "c" and 2 "a" read "5 c, 2 a, 2 b".
std::string rejectionSummary(const std::vector<RejectedRow>& rejected) {
  std::map<std::string, int> counts;
  for (const RejectedRow& row : rejected) ++counts[row.kind.empty() ? "other" : row.kind];
  std::vector<std::pair<std::string, int>> ordered(counts.begin(), counts.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string out;
  for (const auto& [kind, count] : ordered) out += (out.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
  return out;
}

Conversion convert(const ConversionRequest& request) {
  PlaceList list;
  try {
    list = parsePlaces(readFile(request.placesPath), request.csv);
  } catch (const std::invalid_argument& error) {
    // Only std::invalid_argument is given the path here. The InputError of readFile is a
    // runtime_error, so it passes by this handler with the path it already holds.
    throw InputError(request.placesPath + ": " + error.what());
  }

  // Declared before every geometry, so it is destroyed after them: their deleters still use its
  // handle.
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
  // Places are tested against the full land, not the simplified outline. This must come before
  // list.rejected is moved away below, as the whole list is passed in.
  Selection selection = selectPlaces(geos, *land, project, list, request.rules);
  result.places = std::move(selection.places);
  result.rejected = std::move(list.rejected);
  result.rejected.insert(result.rejected.end(), selection.rejected.begin(), selection.rejected.end());
  // Merges the rows refused while parsing with those refused by the selection, in file order; for
  // equal lines the parsing ones stay first.
  std::stable_sort(result.rejected.begin(), result.rejected.end(),
                   [](const RejectedRow& a, const RejectedRow& b) { return a.line < b.line; });
  result.letterChanges = list.letterChanges;
  result.placesEncoding = list.encoding;
  result.placesSeparator = list.separator;
  requirePlayablePlaces(request, result, selection.insideIfSwapped);

  result.metresPerUnitEast = region.fit.metresPerUnitEast;
  result.metresPerUnitNorth = region.fit.metresPerUnitNorth;
  result.centreLatitude = region.centreLatitude;
  result.centreLongitude = region.centreLongitude;
  result.featureCount = region.featureCount;
  result.layerName = region.layerName;

  const auto fileName = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
  // A copy, as the request is const; the generated comments go before the ones it already has.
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
  if (!loaded.pack) throw InputError(refusalText(request, result, loaded.error));
  return result;
}

}  // namespace zed::mappack
