#pragma once
#include "mapdata/border_outline.h"
#include "mapdata/gazetteer.h"

namespace zed {

// The map tables, filled once on the loading screen and read-only afterwards.
struct MapData {
  BorderOutline outline;
  Gazetteer places;
  LevelTable levels;
};

}  // namespace zed
