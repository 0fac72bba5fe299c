/*
 * Picks the places that go into the pack, best known first, so that when two compete for a name or
 * a spot the better known one is already there. Each row is projected, tested against the outline,
 * then against the names and points of the places kept so far, and is either added or rejected
 * with its reason. Without levels in the list, the kept places are ranked into ten levels at the
 * end, which relies on their still being in that order.
 */
#include "mappack/place_selection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "mapdata/gazetteer.h"

namespace zed::mappack {

namespace {

// By level when the list has them, then by falling population; a row without a population counts
// as -1 and comes last. Equal rows keep the file's order. With hasLevels set every row must have a
// level, and the pointers are good only as long as the list.
std::vector<const PlaceRow*> inRankOrder(const PlaceList& list) {
  std::vector<const PlaceRow*> rows;
  for (const PlaceRow& row : list.rows) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [&](const PlaceRow* a, const PlaceRow* b) {
    if (list.hasLevels && *a->level != *b->level) return *a->level < *b->level;
    return a->population.value_or(-1) > b->population.value_or(-1);
  });
  return rows;
}

// Names compare as equal when they differ only in the case of ASCII letters.
std::string foldedName(const std::string& name) {
  std::string out = name;
  // The unsigned char parameter matters: the bytes of a UTF-8 letter would otherwise reach tolower
  // as negative numbers where char is signed.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string pointText(IntPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

// Shares out the places in the proportions of the built-in levels. The running total is rounded,
// not each level's share, so rounding errors do not add up. With one place, level 1 gets it and
// the others get none.
std::array<int, 10> levelSizes(int ranked) {
  std::array<int, 10> sizes{};
  int builtinSoFar = 0, givenSoFar = 0;
  for (int level = 0; level < levelCount; ++level) {
    builtinSoFar += levelCounts[level];
    int upTo = static_cast<int>(std::lround(static_cast<double>(ranked) * builtinSoFar / zed::placeCount));
    // A game needs two places at level 1: each next place must differ from the last.
    if (level == 0) upTo = std::max(upTo, std::min(ranked, 2));
    // Never fewer than the levels before were given (level 1's two may be more than
    // its share), never more than there are.
    upTo = std::clamp(upTo, givenSoFar, std::max(ranked, 0));
    sizes[level] = upTo - givenSoFar;
    givenSoFar = upTo;
  }
  return sizes;
}

Selection selectPlaces(const GeosContext& geos, const GEOSGeometry& land, const Projection& project,
                       const PlaceList& list, const SelectionRules& rules) {
  Selection selection;
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.get(), &land);
  std::map<std::string, std::size_t> byName;
  std::map<std::pair<int, int>, std::size_t> byPoint;
  for (const PlaceRow* row : inRankOrder(list)) {
    const UnitPoint at = project(row->latitude, row->longitude);
    Geometry point = own(geos, GEOSGeom_createPointFromXY_r(geos.get(), at.x, at.y), "making a point");
    // The call returns 2 on an error, so comparing with 1 treats a place that could not be tested
    // as outside.
    if (GEOSPreparedDistanceWithin_r(geos.get(), prepared, point.get(), rules.nearOutline) != 1) {
      selection.rejected.push_back(
          {row->line, "\"" + row->name + "\" lies outside the outline", "outside the outline"});
      // Latitude and longitude exchanged put a place far away; exchanged back, inside.
      if (std::abs(row->longitude) <= 90) {
        const UnitPoint swapped = project(row->longitude, row->latitude);
        Geometry back = own(geos, GEOSGeom_createPointFromXY_r(geos.get(), swapped.x, swapped.y), "making a point");
        if (GEOSPreparedDistanceWithin_r(geos.get(), prepared, back.get(), rules.nearOutline) == 1)
          ++selection.insideIfSwapped;
      }
      continue;
    }
    const IntPoint whole{static_cast<std::int16_t>(std::lround(at.x)), static_cast<std::int16_t>(std::lround(at.y))};
    const std::string folded = foldedName(row->name);
    // Only kept places are entered here, so a row rejected for its position does not use up its
    // name.
    if (const auto same = byName.find(folded); same != byName.end()) {
      selection.rejected.push_back({row->line,
                                    "the name \"" + row->name + "\" is taken by the place of line " +
                                        std::to_string(selection.places[same->second].line),
                                    "a name used twice"});
      continue;
    }
    const PackPlace* under = nullptr;
    // Searches the whole-unit points less than the spacing away on both axes. With spacing 2 and a
    // place at (10, 10), one at (11, 11) is refused and one at (12, 10) stays. Spacing 1 refuses
    // only the same point, and 0 skips the search.
    for (int dx = 1 - rules.spacing; dx < rules.spacing && under == nullptr; ++dx) {
      for (int dy = 1 - rules.spacing; dy < rules.spacing && under == nullptr; ++dy) {
        if (const auto near = byPoint.find({whole.x + dx, whole.y + dy}); near != byPoint.end()) {
          under = &selection.places[near->second];
        }
      }
    }
    if (under != nullptr) {
      selection.rejected.push_back({row->line,
                                    "\"" + row->name + "\" at " + pointText(whole) + " lies on top of \"" +
                                        under->name + "\" (line " + std::to_string(under->line) + ")",
                                    "on top of a better known place"});
      continue;
    }
    // Level 0 stands in until the ranking below. The maps hold indexes because adding a place can
    // move the vector's elements.
    selection.places.push_back({row->line, row->name, whole, row->level.value_or(0)});
    byName[folded] = selection.places.size() - 1;
    byPoint[{whole.x, whole.y}] = selection.places.size() - 1;
  }
  GEOSPreparedGeom_destroy_r(geos.get(), prepared);

  if (!list.hasLevels) {
    // Ranks only the places that were kept, so rejected rows take no share of a level.
    const std::array<int, 10> sizes = levelSizes(static_cast<int>(selection.places.size()));
    std::size_t next = 0;
    for (int level = 0; level < levelCount; ++level) {
      for (int k = 0; k < sizes[level]; ++k) selection.places[next++].level = level + 1;
    }
  }
  // Rejections were gathered in rank order; the report follows the lines of the file.
  std::sort(selection.rejected.begin(), selection.rejected.end(),
            [](const RejectedRow& a, const RejectedRow& b) { return a.line < b.line; });
  return selection;
}

}  // namespace zed::mappack
