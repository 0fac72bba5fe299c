/*
 * Turns the bytes of a spreadsheet's place list into usable rows and rejected ones. The bytes are
 * decoded to text, the header line is tried with each separator, the whole text is split into
 * records, and the column indexes found in the header then guide the reading of each later record.
 * A fault in the file's structure throws std::invalid_argument, while a bad row comes back as a
 * reason and a kind, so that reading goes on. Names get their nearest letters before they are
 * checked, since the check would otherwise refuse letters that can be replaced.
 */
#include "mappack/places_csv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "machine/code_page.h"
#include "mappack/nearest_letters.h"
#include "mappack/text_encoding.h"

namespace zed::mappack {

namespace {

// The line is counted in line breaks of the text, not in records, because a quoted field may span
// several lines. Fields are kept untrimmed; the readers trim them.
struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits the text into records (RFC 4180: a field that begins with a quote may hold the
// separator, doubled quotes and line breaks; a quote inside a field is kept as it is),
// each with the line it starts on. A quote never closed would make the rest of the file
// one field: it is refused with its line.
std::vector<Record> splitRecords(std::string_view text, char separator) {
  std::vector<Record> records;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    Record record;
    record.line = line;
    std::string field;
    // The flag quoted stays set after the closing quote, so a later quote in the same field is
    // plain text: "a"b" reads as ab followed by a quote.
    bool inQuotes = false, quoted = false;  // quoted: this field began with a quote
    int quoteLine = 0;
    bool endOfRecord = false;
    while (i < text.size() && !endOfRecord) {
      const char c = text[i++];
      if (inQuotes) {
        if (c == '"') {
          // The look ahead has to come before the closing case: of two quotes in a row the first
          // would otherwise end the field. "a""b" gives a, one quote, b.
          if (i < text.size() && text[i] == '"') {
            field += '"';
            ++i;
          } else {
            inQuotes = false;
          }
        } else {
          // Breaks inside quotes count too, or the line numbers reported for later records would
          // be too low.
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == '"' && !quoted && field.find_first_not_of(' ') == std::string::npos) {
        inQuotes = quoted = true;
        quoteLine = line;
        field.clear();  // blanks before the quote
      } else if (c == separator) {
        // The moved-from string has no promised content, so it is cleared before the next field is
        // built in it.
        record.fields.push_back(std::move(field));
        field.clear();
        quoted = false;
      } else if (c == '\n') {
        ++line;
        endOfRecord = true;
      } else if (c == '\r' && i < text.size() && text[i] == '\n') {
        // the line break of a CRLF file; its \n ends the record
      } else {
        field += c;
      }
    }
    if (inQuotes) {
      throw std::invalid_argument("line " + std::to_string(quoteLine) +
                                  ": a quoted field begins here and is never closed, which would make the rest of "
                                  "the file one field; close it with a \" or take the \" out");
    }
    // The last field has no separator after it, so it is stored here. This also covers a text that
    // ends without a line break, and gives an empty last field after a trailing separator.
    record.fields.push_back(std::move(field));
    const bool blank = record.fields.size() == 1 && record.fields[0].find_first_not_of(" \t") == std::string::npos;
    if (!blank) records.push_back(std::move(record));
  }
  return records;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  // A field of blanks alone has no first character to cut from, so it becomes an empty string
  // here.
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string lowered(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // the bytes of accented letters can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A decimal number with a point or, as Dutch and German spreadsheets write it, a comma.
std::optional<double> parseDecimal(std::string field) {
  // A lone comma counts as the decimal mark when there is no point: "52,37" becomes "52.37".
  // "1,234.5" keeps its comma, so the number stops at it and the field is refused.
  if (field.find('.') == std::string::npos && std::count(field.begin(), field.end(), ',') == 1) {
    std::replace(field.begin(), field.end(), ',', '.');
  }
  // std::from_chars does not take a leading plus, so "+4.9" is cut to "4.9" first.
  if (!field.empty() && field[0] == '+') field.erase(0, 1);
  double value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value, std::chars_format::fixed);
  // Text left after the number, as in "52.1N" or "1e2" in fixed format, is refused. The finite
  // test is needed because from_chars accepts "nan", and a NaN would pass both range comparisons
  // in readRow.
  if (error != std::errc() || stop != end || field.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A whole number, perhaps with its thousands grouped by points, commas or blanks
// ("1.234.567", "1 234 567"): every group after the first has three digits.
std::optional<std::int64_t> parseWhole(const std::string& field) {
  std::string digits;
  // In "1.234.567" the first mark sets this to 0, the digits 234 bring it to 3, so the second mark
  // is allowed and sets it to 0 again. A mark after any other count falls through to the refusal.
  int group = -1;  // digits since the last grouping mark; -1 before the first mark
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      if (group >= 0) ++group;
    } else if ((c == '.' || c == ',' || c == ' ' || field.compare(i, 2, "\xC2\xA0") == 0) && !digits.empty() &&
               group != 0 && (group < 0 || group == 3)) {
      // The no-break space takes two bytes in UTF-8, so its second byte is skipped here.
      if (c == '\xC2') ++i;
      group = 0;
    } else if (!(c == '-' && i == 0)) {
      return std::nullopt;
    } else {
      digits += c;
    }
  }
  // The last group has no mark after it and is checked here. This refuses "2.5" instead of reading
  // it as 25.
  if (group >= 0 && group != 3) return std::nullopt;
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // A number too large for 64 bits sets the error, and a lone minus sign or an empty field has no
  // number to read; each gives no value.
  if (error != std::errc() || stop != end || digits.empty()) return std::nullopt;
  return value;
}

std::string codePoint(char32_t c) {
  char text[16];
  // At least four hexadecimal digits are written, so 0xE9 gives U+00E9. Even eight digits with the
  // U+ and the final zero fit the 16 bytes.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string separatorName(char separator) {
  // Whatever is neither comma nor semicolon is called tabs, which holds for the three separators
  // chooseSeparator can return. Another separator there needs a name here.
  return separator == ',' ? "commas" : separator == ';' ? "semicolons" : "tabs";
}

// Indexes into Record::fields counted from 0, with -1 for a column the header does not name.
struct Columns {
  int name = -1, latitude = -1, longitude = -1, level = -1, population = -1;
};

// The columns the header names, or why it does not do.
std::string findColumns(const Record& header, char separator, Columns& columns) {
  // chooseSeparator passes the same object for each separator it tries, so the indexes of a failed
  // try must go, or the next one would report a column named twice.
  columns = {};
  for (int i = 0; i < static_cast<int>(header.fields.size()); ++i) {
    const std::string key = lowered(trimmed(header.fields[i]));
    int* column = key == "name"         ? &columns.name
                  : key == "latitude"   ? &columns.latitude
                  : key == "longitude"  ? &columns.longitude
                  : key == "level"      ? &columns.level
                  : key == "population" ? &columns.population
                                        : nullptr;
    // Other columns of the spreadsheet are skipped, so a list may hold more than is needed here.
    if (column == nullptr) continue;
    if (*column >= 0) return "line 1: the column \"" + key + "\" is named twice";
    *column = i;
  }
  std::string missing;
  for (const auto& [column, key] : {std::pair{columns.name, "name"}, std::pair{columns.latitude, "latitude"},
                                    std::pair{columns.longitude, "longitude"}}) {
    if (column < 0) missing += missing.empty() ? key : std::string(", ") + key;
  }
  if (columns.level < 0 && columns.population < 0)
    missing += missing.empty() ? "level or population" : ", level or population";
  if (missing.empty()) return {};
  std::string found;
  for (std::size_t i = 0; i < header.fields.size() && i < 8; ++i)
    found += (i == 0 ? "" : ", ") + quoteField(trimmed(header.fields[i]));
  if (header.fields.size() > 8) found += ", ...";
  return "line 1: the header line lacks the column(s) " + missing +
         " (it needs name,latitude,longitude and level or population, separated by commas, semicolons or tabs; "
         "read as separated by " +
         separatorName(separator) + ", it names " + found + ")";
}

// The separator is the one of comma, semicolon and tab that makes the header name the
// columns; failing that, the one that splits it most, for the message.
char chooseSeparator(std::string_view text, Columns& columns) {
  const std::size_t newline = text.find('\n');
  // Only the header line is tried, so separators inside the rows have no say in the choice.
  const std::string_view firstLine = text.substr(0, newline == std::string_view::npos ? text.size() : newline + 1);
  char best = ',';
  std::size_t mostFields = 0;
  for (const char separator : {',', ';', '\t'}) {
    std::vector<Record> header;
    try {
      header = splitRecords(firstLine, separator);
    } catch (const std::invalid_argument&) {
      continue;  // a quote opened on the header line: the full split reports it
    }
    if (header.empty()) continue;
    // An empty answer means the needed columns were found, and columns is then filled for this
    // separator.
    if (findColumns(header[0], separator, columns).empty()) return separator;
    // For "name;lat;lon" a comma gives one field and a semicolon three, so the message speaks of
    // semicolons. Equal counts keep the earlier separator.
    if (header[0].fields.size() > mostFields) mostFields = header[0].fields.size(), best = separator;
  }
  return best;
}

// The row's place, or the reason it is rejected (and its kind).
std::pair<std::string, std::string> readRow(const Record& record, const Columns& columns, const CsvRules& rules,
                                            LetterChanges& changes, PlaceRow& row) {
  // With the columns used at indexes 0, 2, 3 and 5 a row needs 6 fields. Absent columns are -1 and
  // do not raise the maximum, and a row may stop short of unused columns at its end.
  const int needed =
      std::max({columns.name, columns.latitude, columns.longitude, columns.level, columns.population}) + 1;
  if (static_cast<int>(record.fields.size()) < needed) {
    return {"has " + std::to_string(record.fields.size()) + " fields, the header " + std::to_string(needed),
            "too few fields"};
  }
  row.line = record.line;
  row.name = trimmed(record.fields[columns.name]);
  if (rules.nearestLetters) row.name = nameWithNearestLetters(row.name, changes);
  if (std::string problem = nameProblem(row.name, maximumPlaceNameLength); !problem.empty()) {
    if (!rules.nearestLetters && problem.find("fonts lack") != std::string::npos) {
      // This tally is thrown away: the spelling is merely suggested in the message, so it must not
      // count among the list's changes.
      LetterChanges would;
      const std::string nearest = nameWithNearestLetters(row.name, would);
      if (!would.letters.empty() && nameProblem(nearest, maximumPlaceNameLength).empty())
        problem += " (without --no-transliterate it is written " + quoteField(nearest) + ")";
    }
    // The kind is found by the wording of nameProblem's messages, so a change to "fonts lack" or
    // "characters; at most" there must be made here as well.
    const std::string kind = problem.find("fonts lack") != std::string::npos            ? "a letter the fonts lack"
                             : problem.find("characters; at most") != std::string::npos ? "a name too long"
                                                                                        : "a bad name";
    return {problem, kind};
  }

  const std::string latitude = trimmed(record.fields[columns.latitude]);
  const std::string longitude = trimmed(record.fields[columns.longitude]);
  const auto lat = parseDecimal(latitude);
  if (!lat || *lat < -90 || *lat > 90)
    return {"latitude " + quoteField(latitude) + " is not a number of degrees from -90 to 90", "a bad number"};
  const auto lon = parseDecimal(longitude);
  if (!lon || *lon < -180 || *lon > 180) {
    return {"longitude " + quoteField(longitude) + " is not a number of degrees from -180 to 180", "a bad number"};
  }
  row.latitude = *lat;
  row.longitude = *lon;

  if (columns.level >= 0) {
    const std::string level = trimmed(record.fields[columns.level]);
    const auto value = parseWhole(level);
    if (!value || *value < 1 || *value > 10)
      return {"level " + quoteField(level) + " is not a whole number from 1 to 10", "a bad number"};
    row.level = static_cast<int>(*value);
  }
  if (columns.population >= 0) {
    const std::string population = trimmed(record.fields[columns.population]);
    const auto value = parseWhole(population);
    // A bad population rejects the row only when there is no level column to rank by; otherwise it
    // is left without a value.
    if (value && *value >= 0) {
      row.population = *value;
    } else if (columns.level < 0) {
      return {"population " + quoteField(population) + " is not a whole number of 0 or more", "a bad number"};
    }
  }
  return {};
}

}  // namespace

void LetterChanges::add(const std::string& letter, const std::string& replacement, int times) {
  // A letter's first use creates its entry with a count of 0, so adding works for new and known
  // letters alike.
  auto& entry = letters[letter];
  entry.first = replacement;
  entry.second += times;
}

std::string quoteField(std::string_view field) {
  std::string out = "\"";
  int count = 0;
  for (std::size_t i = 0; i < field.size();) {
    // Characters are counted, not bytes, and nextCharacter moves past a whole one, so the cut does
    // not split a letter. A field of exactly 60 leaves the loop without the dots.
    if (count == 60) {
      out += "...";
      break;
    }
    const std::size_t start = i;
    nextCharacter(field, i);
    const auto c = static_cast<unsigned char>(field[start]);
    out += c < 0x20 || c == 0x7F ? std::string("?") : std::string(field.substr(start, i - start));
    ++count;
  }
  return out + "\"";
}

std::string nameProblem(std::string_view name, int maximumLength) {
  if (name.empty()) return "the name is empty";
  int letters = 0;
  for (std::size_t i = 0; i < name.size(); ++letters) {
    const char32_t c = nextCharacter(name, i);
    if (c == 0xFFFD) {
      return "the name " + quoteField(name) +
             " holds \"\xEF\xBF\xBD\" (U+FFFD), the mark of a letter lost before, when the file was saved in "
             "another encoding: write the letter itself";
    }
    if (!isNameCharacter(c)) {
      // A control character would upset the message, so it is given by its code point alone.
      const std::string shown = c < 0x20 || c == 0x7F ? std::string() : "\"" + utf8Character(c) + "\" ";
      return "the name " + quoteField(name) + " holds " + shown + "(" + codePoint(c) +
             "), a letter the game's fonts lack" +
             (c >= 0x80 && !nearestLetters(c) ? " and have no near letter for: write the name in Latin letters" : "");
    }
  }
  // The length is judged after the loop, so a letter that cannot be drawn is reported before a
  // name that is too long.
  if (letters > maximumLength) {
    return "the name " + quoteField(name) + " has " + std::to_string(letters) + " characters; at most " +
           std::to_string(maximumLength) + " fit";
  }
  return {};
}

std::string nameWithNearestLetters(std::string_view name, LetterChanges& changes) {
  const NearestName nearest = withNearestLetters(name);
  // Leaving here keeps the tally untouched, so an unchanged name adds nothing to it.
  if (nearest.unknown != 0 || nearest.replaced.empty()) return std::string(name);
  for (const auto& [letter, times] : nearest.replaced) {
    std::size_t at = 0;
    // The result is used without a check, which relies on replaced holding only letters that have
    // a near one.
    changes.add(letter, std::string(*nearestLetters(nextCharacter(letter, at))), times);
  }
  ++changes.names;
  return nearest.name;
}

PlaceList parsePlaces(std::string_view bytes, const CsvRules& rules) {
  const DecodedText decoded = decodeText(bytes);
  const std::string_view text = decoded.text;
  Columns columns;
  const char separator = chooseSeparator(text, columns);
  const std::vector<Record> records = splitRecords(text, separator);
  if (records.empty()) throw std::invalid_argument("it is empty: the first line must name the columns");
  if (records.front().line != 1) throw std::invalid_argument("line 1 is blank: the first line must name the columns");
  // The columns are found again because, after a failed choice, they hold the indexes of the last
  // separator tried, not of the one returned.
  if (const std::string problem = findColumns(records.front(), separator, columns); !problem.empty())
    throw std::invalid_argument(problem);

  PlaceList list;
  list.hasLevels = columns.level >= 0;
  list.encoding = decoded.encoding;
  list.separator = separator;
  for (std::size_t i = 1; i < records.size(); ++i) {
    PlaceRow row;
    // The row is kept only when the reason is empty; a rejected one may be half filled and is
    // discarded.
    if (auto [reason, kind] = readRow(records[i], columns, rules, list.letterChanges, row); !reason.empty()) {
      list.rejected.push_back({records[i].line, std::move(reason), std::move(kind)});
    } else {
      list.rows.push_back(std::move(row));
    }
  }
  return list;
}

}  // namespace zed::mappack
