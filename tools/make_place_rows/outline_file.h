#pragma once
// The outline as the data file lists it, and its stored rows.
#include <cstdint>
#include <string>
#include <vector>

namespace zed::tool {

struct StoredPoint {
  int ring = 0;
  std::int16_t latitude = 0;   // DDMM
  std::int16_t longitude = 0;  // DMM
};

// Reads the outline file: lines "ring lat,lon lat,lon ...", '#' starts a comment line.
// Checks the ring numbers, the ring starts, the closing points and the point count.
std::vector<StoredPoint> readOutlineFile(const std::string& path);

// The stored rows of one ring: a blank, then comma-separated values, seven pairs a row.
std::vector<std::string> ringRows(const std::vector<StoredPoint>& points, int ring);

}  // namespace zed::tool
