#pragma once
// The outline: closed rings of points in map units. The built-in map has 334 points in
// 13 rings; a map pack brings its own.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "mapdata/data_reader.h"
#include "mapdata/map_point.h"

namespace zed {

class Screen;

// The built-in outline: its size and the indices at which its rings begin.
inline constexpr int outlinePointCount = 334;
inline constexpr std::array<int, 13> ringStarts = {1, 210, 214, 227, 242, 262, 281, 290, 298, 310, 318, 327, 331};

struct BorderOutline {
  // Index 1..size(); entry 0 is unused.
  std::vector<std::int16_t> latitude = std::vector<std::int16_t>(outlinePointCount + 1);
  std::vector<std::int16_t> longitude = std::vector<std::int16_t>(outlinePointCount + 1);
  // The index of each ring's first point, ascending; the built-in map's by default.
  std::vector<int> starts{ringStarts.begin(), ringStarts.end()};
  MapPoint point(int i) const { return {longitude[i], latitude[i]}; }
  int size() const { return static_cast<int>(latitude.size()) - 1; }
};

inline constexpr int outlineSegmentCount = outlinePointCount - static_cast<int>(ringStarts.size());

// Whether an index of the built-in outline begins a ring.
bool isRingStart(int index);

// The ring (1..13) that holds a built-in outline index, and the indices of its first and
// last point.
int ringOf(int index);
int ringFirst(int ring);
int ringLast(int ring);

// One straight segment of a drawing of the outline: from point `from` to point `to`.
struct OutlineSegment {
  int from = 0;
  int to = 0;
  friend bool operator==(OutlineSegment, OutlineSegment) = default;
};

// The segments in drawing order: every point to the next within its ring (321 for the
// built-in outline).
std::vector<OutlineSegment> outlineSegments(const BorderOutline& outline = BorderOutline{});

// The same segments by their end points in map units (from, to), for a picture of the
// outline outside the game.
std::vector<std::pair<MapPoint, MapPoint>> outlineSegmentPoints(const BorderOutline& outline);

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

// A map pack's outline, already in map units, as the tables hold it: index 1 on, with
// its rings' starts.
struct MapPack;
BorderOutline packBorderOutline(const MapPack& pack);

// Takes a map pack's outline (packBorderOutline) and draws each segment as soon as its
// end point is known, as loadBorderOutline does.
void loadPackOutline(Screen& screen, const MapPack& pack, BorderOutline& outline);

// Draws the segments of the loaded outline through the window in force.
void drawBorderOutline(Screen& screen, const BorderOutline& outline);

}  // namespace zed
