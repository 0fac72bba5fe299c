#pragma once
// A text as a JSON string, for what the page reads of the program.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapdata/map_point.h"

namespace zed {

// Quoted, with quotes, backslashes and control characters escaped; other bytes (UTF-8)
// as they are.
std::string jsonString(std::string_view text);

// Segments (from, to) as one flat array: [x1, y1, x2, y2, ...].
std::string jsonOutline(const std::vector<std::pair<MapPoint, MapPoint>>& segments);

}  // namespace zed
