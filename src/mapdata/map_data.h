#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/border_outline.h"
#include "mapdata/gazetteer.h"

namespace zed {

// The built-in map, as the texts, the page and the checksum of the map played name it.
inline constexpr std::string_view builtInMapName = "Nederland";
inline constexpr std::string_view builtInMapChecksum = "builtin";

// The map tables, filled once on the loading screen and read-only afterwards.
struct MapData {
  BorderOutline outline;
  Gazetteer places;
  LevelTable levels;
  std::string regionName{builtInMapName};  // name bytes, in the texts
  std::vector<std::string> sources;        // a pack's credits, UTF-8; none for the built-in map
  std::vector<std::string> licences;
  std::string checksum{builtInMapChecksum};  // or a pack's mapChecksum
};

}  // namespace zed
