/*
 * Turns the outline text file into one flat list of stored points, and turns one ring of that list
 * back into data rows. The reader accepts a list only when its length, ring order and closing
 * points fit the fixed ring layout. ringRows then indexes by that layout without testing again, so
 * it needs a list that has passed those checks.
 */
#include "make_place_rows/outline_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "make_place_rows/text_fields.h"
#include "mapdata/border_outline.h"

namespace zed::tool {

std::vector<StoredPoint> readOutlineFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::vector<StoredPoint> points;
  std::string line;
  // Skipped lines are counted too, so the number in an error is the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number);
    std::istringstream words(line);
    std::string word;
    words >> word;
    // Each line carries its ring number, so a ring may be spread over several lines.
    const int ring = parseWhole(word, where + ": ring number");
    while (words >> word) {
      const auto comma = word.find(',');
      if (comma == std::string::npos) throw std::runtime_error(where + ": pair without a comma: " + word);
      const auto lat = parseDegreeMinutes(word.substr(0, comma), 4, where);
      const auto lon = parseDegreeMinutes(word.substr(comma + 1), 3, where);
      points.push_back({ring, lat, lon});
    }
  }
  // The loops below index by the fixed layout, so a short list has to be refused first.
  if (points.size() != static_cast<std::size_t>(outlinePointCount))
    throw std::runtime_error(path + ": " + std::to_string(points.size()) + " points, not " +
                             std::to_string(outlinePointCount));
  for (int i = 1; i <= outlinePointCount; ++i) {
    const StoredPoint& p = points[static_cast<std::size_t>(i - 1)];
    if (p.ring != ringOf(i))
      throw std::runtime_error(path + ": point " + std::to_string(i) + " is in ring " + std::to_string(p.ring) +
                               ", expected ring " + std::to_string(ringOf(i)));
  }
  for (int ring = 1; ring <= static_cast<int>(ringStarts.size()); ++ring) {
    const StoredPoint& first = points[static_cast<std::size_t>(ringFirst(ring) - 1)];
    const StoredPoint& last = points[static_cast<std::size_t>(ringLast(ring) - 1)];
    if (first.latitude != last.latitude || first.longitude != last.longitude)
      throw std::runtime_error(path + ": ring " + std::to_string(ring) + " does not end on its first point");
  }
  return points;
}

std::vector<std::string> ringRows(const std::vector<StoredPoint>& points, int ring) {
  constexpr int pairsPerRow = 7;
  std::vector<std::string> rows;
  for (int i = ringFirst(ring); i <= ringLast(ring); ++i) {
    // Counts from the ring's own first point, so a ring starts on a new row: 16 points give rows
    // of 7, 7 and 2.
    const bool first = (i - ringFirst(ring)) % pairsPerRow == 0;
    if (first) rows.emplace_back(" ");
    const StoredPoint& p = points[static_cast<std::size_t>(i - 1)];
    // Taken after emplace_back, which may move the strings and leave an earlier reference
    // dangling.
    std::string& row = rows.back();
    if (!first) row += ',';
    row.append(std::to_string(p.latitude)).append(1, ',').append(std::to_string(p.longitude));
  }
  return rows;
}

}  // namespace zed::tool
