#pragma once
// The country's outline: 334 points in 13 closed rings, in map units once loaded.
#include <array>
#include <cstdint>
#include <vector>

#include "mapdata/data_reader.h"
#include "mapdata/map_point.h"

namespace zed {

class Screen;

inline constexpr int outlinePointCount = 334;
inline constexpr std::array<int, 13> ringStarts = {1, 210, 214, 227, 242, 262, 281, 290, 298, 310, 318, 327, 331};

struct BorderOutline {
  std::array<std::int16_t, outlinePointCount + 1> latitude{};  // index 1..334
  std::array<std::int16_t, outlinePointCount + 1> longitude{};
  MapPoint point(int i) const { return {longitude[i], latitude[i]}; }
};

inline constexpr int outlineSegmentCount = outlinePointCount - static_cast<int>(ringStarts.size());

bool isRingStart(int index);

// The ring (1..13) that holds an outline index, and the indices of its first and last point.
int ringOf(int index);
int ringFirst(int ring);
int ringLast(int ring);

// One straight segment of a drawing of the outline: from point `from` to point `to`.
struct OutlineSegment {
  int from = 0;
  int to = 0;
  friend bool operator==(OutlineSegment, OutlineSegment) = default;
};

// The 321 segments in drawing order: every point to the next within its ring.
std::vector<OutlineSegment> outlineSegments();

// A stored degree-minute value (latitude DDMM, longitude DMM, not negative) in map
// units: whole degrees times 100 plus the minutes times 5/3, rounded. Results beyond
// the 16-bit range (stored values from 32741 on) are held at 32767.
std::int16_t degreeMinuteToMapUnits(std::int16_t value);

// Reads point i (latitude, then longitude) and converts it, without drawing.
void readOutlinePoint(DataReader& reader, BorderOutline& outline, int i);

// Reads and converts all 334 points, without drawing (for tools).
void readBorderOutline(DataReader& reader, BorderOutline& outline);

// Reads the 334 outline points from the reader, converts them and draws each segment
// as soon as its end point is known. Leaves the reader at the first place row.
void loadBorderOutline(Screen& screen, DataReader& reader, BorderOutline& outline);

// Draws the 321 segments of the loaded outline through the window in force.
void drawBorderOutline(Screen& screen, const BorderOutline& outline);

}  // namespace zed
