#pragma once
// The place table (data/gazetteer/places.tsv) and the stored values made from it.
#include <cstdint>
#include <string>
#include <vector>

#include "make_place_rows/text_fields.h"

namespace zed::tool {

struct PlaceSource {
  int index = 0;
  std::string name;
  bool specified = false;             // the degree-minute values are fixed and kept as they stand
  Decimal latitudeDeg, longitudeDeg;  // the source position, unless specified
  std::int16_t latitude = 0;          // stored DDMM
  std::int16_t longitude = 0;         // stored DMM
  std::string where;                  // "places.tsv:N (Name)" for messages
};

// The nearest whole minute of a decimal degree value, as DDMM (or DMM). A value exactly
// halfway between two minutes goes to the even one, as every rounding of the game does;
// `tie` tells when that happened.
std::int16_t wholeMinutes(Decimal degrees, bool& tie);

// Reads and checks the 807 rows in index order: the columns, the index sequence, the
// names (characters, blanks, length, no two equal ignoring case) and the coordinates.
// Rows that are not specified get their values by wholeMinutes; `ties` receives the
// names of the rows where a value lay halfway between two minutes.
std::vector<PlaceSource> readPlaceTable(const std::string& path, std::vector<std::string>& ties);

}  // namespace zed::tool
