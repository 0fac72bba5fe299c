#pragma once
// Strict parsing of the fields of the input files; every failure names its place.
#include <cstdint>
#include <string>
#include <string_view>

namespace zed::tool {

// A non-negative whole number of decimal digits only.
int parseWhole(std::string_view text, const std::string& what);

// A degree-minute value of exactly `digits` digits with minutes 00..59.
std::int16_t parseDegreeMinutes(std::string_view text, int digits, const std::string& what);

// A decimal number "D.ddd" in units of 10^-scale, with scale its count of decimals.
struct Decimal {
  long long units = 0;
  int scale = 0;
};
Decimal parseDecimal(std::string_view text, const std::string& what);

}  // namespace zed::tool
