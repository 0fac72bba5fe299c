/*
 * Reads the tab-separated place table into a list of places with whole-minute positions, throwing
 * at the first fault. Each row is split and checked for sequence, name and duplicates, then gets
 * its position in one of two ways: degree-minute values are parsed as given, while decimal degrees
 * are rounded to the minute. Names whose rounding hit an exact half also go into the caller's ties
 * list, which is a report and not a fault.
 */
#include "make_place_rows/place_table.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "mapdata/gazetteer.h"

namespace zed::tool {
namespace {

constexpr std::size_t shortestName = 3;
constexpr std::size_t longestName = 22;

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // getline gives no field after a final tab, so a row with an empty last column would come out
  // one short.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// Digits, commas, double quotes and accented letters are refused.
bool nameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '\'' || c == '-' || c == '/' ||
         c == '.' || c == '(' || c == ')';
}

void checkName(const std::string& name, const std::string& where) {
  if (name.size() < shortestName || name.size() > longestName)
    throw std::runtime_error(where + ": the name has " + std::to_string(name.size()) + " characters, not 3 to 22");
  for (const char c : name)
    if (!nameCharacter(c)) throw std::runtime_error(where + ": the name holds a character it may not hold");
  if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos)
    throw std::runtime_error(where + ": the name has a blank at an end or two blanks in a row");
}

// Folding A to Z is enough because checkName has already refused letters outside ASCII.
std::string folded(const std::string& name) {
  std::string f = name;
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return f;
}

std::int16_t storedValue(Decimal degrees, const std::string& text, int digits, const std::string& where, bool& tie) {
  const std::int16_t value = wholeMinutes(degrees, tie);
  // Keeps the digit count fixed: 0.95 degrees is 57 minutes and fails as a longitude, and 9.995
  // rounds up to 1000 and fails too.
  if (value < (digits == 4 ? 1000 : 100) || value > (digits == 4 ? 9999 : 999))
    throw std::runtime_error(where + ": " + text + " does not give a " + std::to_string(digits) + "-digit value");
  return value;
}

}  // namespace

// Works in whole numbers, so an exact half is recognised without rounding error. 52.375 has units
// 52375 and scale 3: 375 times 60 is 22500, giving 22 minutes and a rest of 500, a tie that stays
// at 22. 4.125 gives 7 minutes and a tie, and goes to 8.
std::int16_t wholeMinutes(Decimal degrees, bool& tie) {
  long long unit = 1;
  for (int i = 0; i < degrees.scale; ++i) unit *= 10;
  long long whole = degrees.units / unit;
  const long long sixtieths = degrees.units % unit * 60;  // minutes times unit
  long long minutes = sixtieths / unit;
  const long long rest = sixtieths % unit;
  tie = 2 * rest == unit;
  if (2 * rest > unit || (tie && minutes % 2 != 0)) ++minutes;
  // 52.999 rounds up to 60 minutes, which has to become 5300 rather than 5260.
  if (minutes == 60) {
    ++whole;
    minutes = 0;
  }
  return static_cast<std::int16_t>(whole * 100 + minutes);
}

std::vector<PlaceSource> readPlaceTable(const std::string& path, std::vector<std::string>& ties) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::string line;
  if (!std::getline(in, line) || line.rfind("index\tname\t", 0) != 0)
    throw std::runtime_error(path + ": the header line is missing");
  std::vector<PlaceSource> places;
  std::map<std::string, std::string> seen;  // folded name -> where
  for (int number = 2; std::getline(in, line); ++number) {
    const std::string at = path + ":" + std::to_string(number);
    const auto f = splitTabs(line);
    if (f.size() != 8) throw std::runtime_error(at + ": " + std::to_string(f.size()) + " columns, not 8");
    PlaceSource p;
    p.index = parseWhole(f[0], at + ": index");
    p.name = f[1];
    p.where = at + " (" + p.name + ")";
    // Makes places[i - 1] the place with index i, which main.cpp relies on.
    if (p.index != static_cast<int>(places.size()) + 1)
      throw std::runtime_error(p.where + ": index " + f[0] + " out of sequence");
    checkName(p.name, p.where);
    // The map keeps where the first place stood, so the message names both rows.
    if (const auto [it, fresh] = seen.emplace(folded(p.name), p.where); !fresh)
      throw std::runtime_error(p.where + ": the name equals that of " + it->second + " (ignoring case)");
    p.specified = f[6] == "specified";
    if (p.specified) {
      if (!f[2].empty() || !f[3].empty()) throw std::runtime_error(p.where + ": a specified row with degrees");
      p.latitude = parseDegreeMinutes(f[4], 4, p.where + ": latitude_dm");
      p.longitude = parseDegreeMinutes(f[5], 3, p.where + ": longitude_dm");
    } else {
      if (!f[4].empty() || !f[5].empty())
        throw std::runtime_error(p.where + ": degree-minute values in a row that is not specified");
      p.latitudeDeg = parseDecimal(f[2], p.where + ": latitude_deg");
      p.longitudeDeg = parseDecimal(f[3], p.where + ": longitude_deg");
      // Two flags, since wholeMinutes overwrites the one it gets; a name is listed once even when
      // both values tie.
      bool latitudeTie = false, longitudeTie = false;
      p.latitude = storedValue(p.latitudeDeg, f[2], 4, p.where + ": latitude_deg", latitudeTie);
      p.longitude = storedValue(p.longitudeDeg, f[3], 3, p.where + ": longitude_deg", longitudeTie);
      if (latitudeTie || longitudeTie) ties.push_back(p.name);
    }
    places.push_back(std::move(p));
  }
  // main.cpp indexes the list up to placeCount, so a short table must not get through.
  if (places.size() != static_cast<std::size_t>(placeCount))
    throw std::runtime_error(path + ": " + std::to_string(places.size()) + " places, not 807");
  return places;
}

}  // namespace zed::tool
