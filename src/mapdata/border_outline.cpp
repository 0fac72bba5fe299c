/*
 * Turns stored rows or a map pack into one run of outline points indexed from 1, in which the ring
 * starts tell where the pen lifts. Built-in points are read, converted and drawn one at a time; a
 * pack's outline is copied whole and then drawn from its segment list. The look-ups by ring number
 * use the built-in table, whereas outlineSegments follows the starts held in the outline it is
 * given.
 */
#include "mapdata/border_outline.h"

#include <algorithm>

#include "machine/screen.h"
#include "mapdata/drawing_steps.h"
#include "mapdata/map_pack.h"

namespace zed {

namespace {

// Whether each outline index starts a ring: one look-up for every point drawn.
constexpr auto ringStartTable = [] {
  std::array<bool, outlinePointCount + 1> table{};
  for (const int start : ringStarts) table[static_cast<std::size_t>(start)] = true;
  return table;
}();

}  // namespace

// Indices outside 0 to 334 give false before the table is touched.
bool isRingStart(int index) {
  return index >= 0 && index <= outlinePointCount && ringStartTable[static_cast<std::size_t>(index)];
}

// The count of starts not above the index is the ring number: 209 has one such start and gives
// ring 1, 210 has two and gives ring 2.
int ringOf(int index) {
  const auto after = std::upper_bound(ringStarts.begin(), ringStarts.end(), index);
  return static_cast<int>(after - ringStarts.begin());
}

int ringFirst(int ring) { return ringStarts.at(static_cast<std::size_t>(ring - 1)); }

int ringLast(int ring) {
  // The 1-based ring number, used as a 0-based position, names the next ring's start: ring 1 ends
  // at 210 - 1 = 209. The last ring has no successor and ends with the outline.
  return ring == static_cast<int>(ringStarts.size()) ? outlinePointCount
                                                     : ringStarts.at(static_cast<std::size_t>(ring)) - 1;
}

std::vector<OutlineSegment> outlineSegments(const BorderOutline& outline) {
  std::vector<OutlineSegment> segments;
  const int count = outline.size();
  segments.reserve(static_cast<std::size_t>(count));
  std::size_t nextRing = 0;
  for (int i = 1; i <= count; ++i) {
    // The starts are walked once alongside the points, so they must be ascending. A ring's first
    // point gets no segment, which keeps a line from joining two rings.
    if (nextRing < outline.starts.size() && outline.starts[nextRing] == i) {
      ++nextRing;
      continue;
    }
    segments.push_back({i - 1, i});
  }
  return segments;
}

std::vector<std::pair<MapPoint, MapPoint>> outlineSegmentPoints(const BorderOutline& outline) {
  std::vector<std::pair<MapPoint, MapPoint>> points;
  for (const OutlineSegment& s : outlineSegments(outline))
    points.emplace_back(outline.point(s.from), outline.point(s.to));
  return points;
}

std::int16_t degreeMinuteToMapUnits(std::int16_t value) {
  // 5 * m / 3 never ends in a half, so (5 * m + 1) div 3 is its nearest whole number.
  const int degrees = value / 100 * 100;
  // For 5210 the minutes are 10, (50 + 1) / 3 = 17, and the result is 5217.
  const int minutes = value % 100;
  const int units = degrees + (5 * minutes + 1) / 3;
  return static_cast<std::int16_t>(std::min(units, 32767));
}

void readOutlinePoint(DataReader& reader, BorderOutline& outline, int i) {
  outline.latitude[i] = reader.readNumber();
  outline.longitude[i] = reader.readNumber();
  outline.latitude[i] = degreeMinuteToMapUnits(outline.latitude[i]);
  outline.longitude[i] = degreeMinuteToMapUnits(outline.longitude[i]);
}

void readBorderOutline(DataReader& reader, BorderOutline& outline) {
  for (int i = 1; i <= outlinePointCount; ++i) readOutlinePoint(reader, outline, i);
}

void loadBorderOutline(Screen& screen, DataReader& reader, BorderOutline& outline) {
  // Each segment appears as soon as its end point is known, so the outline grows.
  for (int i = 1; i <= outlinePointCount; ++i) {
    readOutlinePoint(reader, outline, i);
    if (!isRingStart(i)) screen.drawLine(outline.point(i - 1), outline.point(i));
  }
}

BorderOutline packBorderOutline(const MapPack& pack) {
  BorderOutline outline;
  const std::size_t count = pack.outline.size();
  outline.latitude.assign(count + 1, 0);
  outline.longitude.assign(count + 1, 0);
  outline.starts.clear();
  // The pack counts its points from 0 and the tables count from 1, so each start moves up by one
  // with its point.
  for (const int first : pack.ringStarts) outline.starts.push_back(first + 1);
  for (std::size_t i = 1; i <= count; ++i) {
    outline.latitude[i] = pack.outline[i - 1].y;
    outline.longitude[i] = pack.outline[i - 1].x;
  }
  return outline;
}

void loadPackOutline(Screen& screen, const MapPack& pack, BorderOutline& outline) {
  outline = packBorderOutline(pack);
  drawBorderOutline(screen, outline);
}

void drawBorderOutline(Screen& screen, const BorderOutline& outline) {
  const std::vector<OutlineSegment> segments = outlineSegments(outline);
  // Up to 321 segments are drawn singly; a larger pack is spread over 321 - 80 = 241 changes of
  // the display.
  drawInSteps(screen, segments.size(), static_cast<std::size_t>(outlineSegmentCount), [&](std::size_t i) {
    screen.drawLine(outline.point(segments[i].from), outline.point(segments[i].to));
  });
}

}  // namespace zed
