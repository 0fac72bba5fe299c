#pragma once
// The teacher's list of places: a CSV file with a header line naming the columns
// name, latitude, longitude and either level or population (decimal degrees), as a
// spreadsheet saves it: separated by commas, semicolons or tabs, decimal commas or
// points, UTF-8 or Windows-1252.
#include <cstdint>
#include <map>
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
  std::string kind;  // a few words for the summary: "outside the outline", "a bad number", ...
};

// Letters the fonts lack, replaced by their nearest letters (nearest_letters.h): the
// letter as UTF-8 and how often.
struct LetterChanges {
  std::map<std::string, std::pair<std::string, int>> letters;  // letter: its replacement, times
  int names = 0;                                               // names that were changed
  void add(const std::string& letter, const std::string& replacement, int times);
};

struct PlaceList {
  std::vector<PlaceRow> rows;
  std::vector<RejectedRow> rejected;
  bool hasLevels = false;  // a level column decides the levels; otherwise the population
  std::string encoding;    // what the file was read as: "UTF-8" or "Windows-1252"
  char separator = ',';
  LetterChanges letterChanges;
};

struct CsvRules {
  bool nearestLetters = true;  // false: refuse a name with a letter the fonts lack
};

// Reads the rows from the file's bytes. A header without the columns it needs, a file
// in an encoding other than UTF-8 or Windows-1252, or a quote that is never closed
// throws std::invalid_argument naming what is wrong and where; a bad row is rejected
// with its line and the rest are read on.
PlaceList parsePlaces(std::string_view bytes, const CsvRules& rules = {});

// Why a name cannot be shown by the game's fonts in its cells, or empty when it can.
std::string nameProblem(std::string_view name, int maximumLength);

// The name with the letters the fonts lack replaced by their nearest, when that makes
// it one the fonts draw (nameProblem then says whether it fits); else it is unchanged.
std::string nameWithNearestLetters(std::string_view name, LetterChanges& changes);

// At most this many characters fit the cells the game clears for a place's name, and
// "Topografie van " and the region's name the title's frame.
inline constexpr int maximumPlaceNameLength = 25;
inline constexpr int maximumRegionNameLength = 17;

// A bad field quoted in a message: at most 60 characters, and nothing unprintable.
std::string quoteField(std::string_view field);

}  // namespace zed::mappack
