#include "mappack/places_csv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "machine/code_page.h"

namespace zed::mappack {

namespace {

struct Record {
  int line = 0;
  std::vector<std::string> fields;
  bool unclosedQuote = false;
};

// Splits the text into records (RFC 4180: quoted fields may hold commas, doubled quotes
// and line breaks), each with the line it starts on.
std::vector<Record> splitRecords(std::string_view text) {
  std::vector<Record> records;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    Record record;
    record.line = line;
    std::string field;
    bool inQuotes = false;
    bool endOfRecord = false;
    while (i < text.size() && !endOfRecord) {
      const char c = text[i++];
      if (inQuotes) {
        if (c == '"') {
          if (i < text.size() && text[i] == '"') {
            field += '"';
            ++i;
          } else {
            inQuotes = false;
          }
        } else {
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == '"') {
        inQuotes = true;
      } else if (c == ',') {
        record.fields.push_back(std::move(field));
        field.clear();
      } else if (c == '\n') {
        ++line;
        endOfRecord = true;
      } else if (c == '\r' && i < text.size() && text[i] == '\n') {
        // the line break of a CRLF file; its \n ends the record
      } else {
        field += c;
      }
    }
    record.unclosedQuote = inQuotes;
    record.fields.push_back(std::move(field));
    const bool blank = record.fields.size() == 1 && record.fields[0].find_first_not_of(" \t") == std::string::npos;
    if (!blank) records.push_back(std::move(record));
  }
  return records;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::optional<double> parseDecimal(const std::string& field) {
  double value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value, std::chars_format::fixed);
  if (error != std::errc() || stop != end || field.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseWhole(const std::string& field) {
  std::int64_t value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (error != std::errc() || stop != end || field.empty()) return std::nullopt;
  return value;
}

std::string describe(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

struct Columns {
  int name = -1, latitude = -1, longitude = -1, level = -1, population = -1;
};

Columns findColumns(const Record& header) {
  Columns columns;
  for (int i = 0; i < static_cast<int>(header.fields.size()); ++i) {
    std::string field = header.fields[i];
    if (i == 0 && field.rfind("\xEF\xBB\xBF", 0) == 0) field.erase(0, 3);  // a byte order mark
    const std::string key = lowered(trimmed(field));
    int* column = key == "name"         ? &columns.name
                  : key == "latitude"   ? &columns.latitude
                  : key == "longitude"  ? &columns.longitude
                  : key == "level"      ? &columns.level
                  : key == "population" ? &columns.population
                                        : nullptr;
    if (column == nullptr) continue;
    if (*column >= 0) throw std::invalid_argument("line 1: the column \"" + key + "\" is named twice");
    *column = i;
  }
  std::string missing;
  for (const auto& [column, key] : {std::pair{columns.name, "name"}, std::pair{columns.latitude, "latitude"},
                                    std::pair{columns.longitude, "longitude"}}) {
    if (column < 0) missing += missing.empty() ? key : std::string(", ") + key;
  }
  if (columns.level < 0 && columns.population < 0)
    missing += missing.empty() ? "level or population" : ", level or population";
  if (!missing.empty()) {
    throw std::invalid_argument("line 1: the header line lacks the column(s) " + missing +
                                " (it needs name,latitude,longitude and level or population)");
  }
  return columns;
}

// The row's place, or the reason it is rejected.
std::string readRow(const Record& record, const Columns& columns, PlaceRow& row) {
  if (record.unclosedQuote) return "a quoted field is not closed";
  const int needed =
      std::max({columns.name, columns.latitude, columns.longitude, columns.level, columns.population}) + 1;
  if (static_cast<int>(record.fields.size()) < needed) {
    return "has " + std::to_string(record.fields.size()) + " fields, the header " + std::to_string(needed);
  }
  row.line = record.line;
  row.name = trimmed(record.fields[columns.name]);
  if (const std::string problem = nameProblem(row.name, maximumPlaceNameLength); !problem.empty()) return problem;

  const std::string latitude = trimmed(record.fields[columns.latitude]);
  const std::string longitude = trimmed(record.fields[columns.longitude]);
  const auto lat = parseDecimal(latitude);
  if (!lat || *lat < -90 || *lat > 90)
    return "latitude " + quoteField(latitude) + " is not a number of degrees from -90 to 90";
  const auto lon = parseDecimal(longitude);
  if (!lon || *lon < -180 || *lon > 180) {
    return "longitude " + quoteField(longitude) + " is not a number of degrees from -180 to 180";
  }
  row.latitude = *lat;
  row.longitude = *lon;

  if (columns.level >= 0) {
    const std::string level = trimmed(record.fields[columns.level]);
    const auto value = parseWhole(level);
    if (!value || *value < 1 || *value > 10)
      return "level " + quoteField(level) + " is not a whole number from 1 to 10";
    row.level = static_cast<int>(*value);
  }
  if (columns.population >= 0) {
    const std::string population = trimmed(record.fields[columns.population]);
    const auto value = parseWhole(population);
    if (value && *value >= 0) {
      row.population = *value;
    } else if (columns.level < 0) {
      return "population " + quoteField(population) + " is not a whole number of 0 or more";
    }
  }
  return {};
}

}  // namespace

std::string quoteField(std::string_view field) {
  std::string out = "\"";
  int count = 0;
  for (const char c : field) {
    if (count == 60) {
      out += "...";
      break;
    }
    out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    ++count;
  }
  return out + "\"";
}

std::string nameProblem(std::string_view name, int maximumLength) {
  if (name.empty()) return "the name is empty";
  int letters = 0;
  for (std::size_t i = 0; i < name.size(); ++letters) {
    const char32_t c = nextCharacter(name, i);
    if (c == 0xFFFD) return "the name " + quoteField(name) + " is not UTF-8 text";
    if (!isNameCharacter(c)) {
      return "the name " + quoteField(name) + " holds " + describe(c) + ", a letter the game's fonts lack";
    }
  }
  if (letters > maximumLength) {
    return "the name " + quoteField(name) + " has " + std::to_string(letters) + " characters; at most " +
           std::to_string(maximumLength) + " fit";
  }
  return {};
}

PlaceList parsePlaces(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) throw std::invalid_argument("it holds a NUL byte: not a text file");
  const std::vector<Record> records = splitRecords(text);
  if (records.empty()) throw std::invalid_argument("it is empty: the first line must name the columns");
  if (records.front().line != 1) throw std::invalid_argument("line 1 is blank: the first line must name the columns");
  const Columns columns = findColumns(records.front());

  PlaceList list;
  list.hasLevels = columns.level >= 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    PlaceRow row;
    if (std::string reason = readRow(records[i], columns, row); !reason.empty()) {
      list.rejected.push_back({records[i].line, std::move(reason)});
    } else {
      list.rows.push_back(std::move(row));
    }
  }
  return list;
}

}  // namespace zed::mappack
