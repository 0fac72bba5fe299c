#pragma once
#include <string>
#include <vector>

#include "mapdata/border_outline.h"
#include "mapdata/gazetteer.h"

namespace zed {

// The map tables, filled once on the loading screen and read-only afterwards.
struct MapData {
  BorderOutline outline;
  Gazetteer places;
  LevelTable levels;
  std::string regionName = "Nederland";  // name bytes, in the texts
  std::vector<std::string> sources;      // a pack's credits, UTF-8; none for the built-in map
  std::vector<std::string> licences;
  std::string checksum = "builtin";  // "builtin", or a pack's mapChecksum
};

}  // namespace zed
