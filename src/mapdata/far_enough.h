#pragma once
// The rule that keeps a new target away from the previous one: shared by the game,
// which draws places until one keeps it, and the map-pack loader, which refuses a map
// on which some level could never find one.
#include <cstdlib>

#include "mapdata/map_point.h"

namespace zed {

// Where the cross starts a game: the previous target of the first place.
inline constexpr MapPoint startPoint{440, 5300};

// A new place must lie more than this many map units from the previous target on
// each axis, so the cross never starts close to it.
inline constexpr int minimumSeparation = 20;

inline bool farEnough(MapPoint candidate, MapPoint previous) {
  return std::abs(candidate.y - previous.y) > minimumSeparation &&
         std::abs(candidate.x - previous.x) > minimumSeparation;
}

}  // namespace zed
