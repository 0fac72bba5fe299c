#pragma once
// The country's outline: 334 points in 13 closed rings, in map units once loaded.
#include <array>
#include <cstdint>

#include "data_reader.h"
#include "map_point.h"

namespace zed {

class Screen;

inline constexpr int outlinePointCount = 334;
inline constexpr std::array<int, 13> ringStarts = {1, 210, 214, 227, 242, 262, 281, 290, 298, 310, 318, 327, 331};

struct BorderOutline {
  std::array<std::int16_t, outlinePointCount + 1> latitude{};  // index 1..334
  std::array<std::int16_t, outlinePointCount + 1> longitude{};
  MapPoint point(int i) const { return {longitude[i], latitude[i]}; }
};

bool isRingStart(int index);

// A stored degree-minute value (latitude DDMM, longitude DMM) in map units.
std::int16_t degreeMinuteToMapUnits(std::int16_t value);

// Reads the 334 outline points from the reader, converts them and draws each segment
// as soon as its end point is known. Leaves the reader at the first place row.
void loadBorderOutline(Screen& screen, DataReader& reader, BorderOutline& outline);

// Draws the 321 segments of the loaded outline through the window in force.
void drawBorderOutline(Screen& screen, const BorderOutline& outline);

}  // namespace zed
