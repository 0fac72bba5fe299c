#pragma once
// The teacher's list of places: a CSV file with a header line naming the columns
// name, latitude, longitude and either level or population (decimal degrees).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zed::mappack {

struct PlaceRow {
  int line = 0;  // where the row starts in the file, counted from 1
  std::string name;
  double latitude = 0;
  double longitude = 0;
  std::optional<int> level;                // when the file has a level column
  std::optional<std::int64_t> population;  // when the file has a population column
};

struct RejectedRow {
  int line = 0;
  std::string reason;
};

struct PlaceList {
  std::vector<PlaceRow> rows;
  std::vector<RejectedRow> rejected;
  bool hasLevels = false;  // a level column decides the levels; otherwise the population
};

// Reads the rows from the file's text. A header without the columns it needs, or a file
// that is not text, throws std::invalid_argument naming what is wrong; a bad row is
// rejected with its line and the rest are read on.
PlaceList parsePlaces(std::string_view text);

// Why a name cannot be shown by the game's fonts in its cells, or empty when it can.
std::string nameProblem(std::string_view name, int maximumLength);

// At most this many characters fit the cells the game clears for a place's name, and
// "Topografie van " and the region's name the title's frame.
inline constexpr int maximumPlaceNameLength = 25;
inline constexpr int maximumRegionNameLength = 17;

// A bad field quoted in a message: at most 60 characters, and nothing unprintable.
std::string quoteField(std::string_view field);

}  // namespace zed::mappack
