#pragma once
// Which rows of the list become the pack's places, and at which level.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "mappack/game_frame.h"
#include "mappack/geos_handle.h"
#include "mappack/outline_simplify.h"
#include "mappack/places_csv.h"

namespace zed::mappack {

struct PackPlace {
  int line = 0;
  std::string name;
  IntPoint point;
  int level = 0;
};

struct SelectionRules {
  double nearOutline = 1;  // map units a place may lie outside the outline (a coast)
  int spacing = 2;         // a place closer than this on both axes to one kept before is dropped
};

struct Selection {
  std::vector<PackPlace> places;  // by level, the best known first
  std::vector<RejectedRow> rejected;
  int insideIfSwapped = 0;  // rows outside that would lie inside with latitude and longitude exchanged
};

using Projection = std::function<UnitPoint(double latitude, double longitude)>;

// Takes the rows in order of rank (by level, or by population from the largest; the
// file's order among equals), and drops a row outside the land, one whose name a place
// before it has (ignoring case), and one on top of a place before it. Without a level
// column the kept places are ranked into levels by levelSizes.
Selection selectPlaces(const GeosContext& geos, const GEOSGeometry& land, const Projection& project,
                       const PlaceList& list, const SelectionRules& rules);

// How many of the ranked places, ranked, go into each level: the shape of the built-in
// level table (51 of 807 at level 1, 138 up to level 2, ...), every level's share
// rounded to the nearest place, and at least two at level 1 (every place there is,
// when there are fewer). The sizes add up to ranked for any ranked of 0 or more.
std::array<int, 10> levelSizes(int ranked);

}  // namespace zed::mappack
