/*
 * Checks field text strictly before converting it, so a bad field ends in a runtime_error that
 * starts with the caller's `what`. The digit test comes first in each parser and the length limits
 * keep the std::sto* calls within range.
 */
#include "make_place_rows/text_fields.h"

#include <stdexcept>

namespace zed::tool {
namespace {

bool allDigits(std::string_view t) {
  if (t.empty()) return false;
  for (const char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Six digits at most, so std::stoi cannot overflow; leading zeros pass, and "007" gives 7.
int parseWhole(std::string_view text, const std::string& what) {
  if (!allDigits(text) || text.size() > 6)
    throw std::runtime_error(what + ": not a whole number: \"" + std::string(text) + "\"");
  return std::stoi(std::string(text));
}

std::int16_t parseDegreeMinutes(std::string_view text, int digits, const std::string& what) {
  if (!allDigits(text) || static_cast<int>(text.size()) != digits)
    throw std::runtime_error(what + ": not a " + std::to_string(digits) + "-digit degree-minute value: \"" +
                             std::string(text) + "\"");
  const int value = std::stoi(std::string(text));
  if (value % 100 > 59) throw std::runtime_error(what + ": minutes above 59 in " + std::string(text));
  return static_cast<std::int16_t>(value);
}

// "52.15" gives units 5215 and scale 2, with no floating-point rounding. "52." and ".5" are
// refused, since a dot needs digits on both sides; "52" alone has scale 0.
Decimal parseDecimal(std::string_view text, const std::string& what) {
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (!allDigits(whole) || whole.size() > 3 || (dot != std::string_view::npos && !allDigits(fraction)) ||
      fraction.size() > 9)
    throw std::runtime_error(what + ": not a decimal number: \"" + std::string(text) + "\"");
  Decimal d;
  d.scale = static_cast<int>(fraction.size());
  d.units = std::stoll(std::string(whole) + std::string(fraction));
  return d;
}

}  // namespace zed::tool
