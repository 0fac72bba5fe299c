#include "machine/runtime_functions.h"

#include <cmath>
#include <limits>

#include "machine/decimal.h"
#include "machine/errors.h"

namespace zed {

std::int16_t roundToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<std::int16_t>::min();
  constexpr double highest = std::numeric_limits<std::int16_t>::max();
  if (value <= lowest) return std::numeric_limits<std::int16_t>::min();
  if (value >= highest) return std::numeric_limits<std::int16_t>::max();
  // Explicit ties to even, independent of the floating-point rounding mode.
  // The floor: conversion cuts toward zero, one too high for a negative fraction.
  auto result = static_cast<int>(value);
  if (result > value) --result;
  const double fraction = value - result;  // exact in this range
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return static_cast<std::int16_t>(result);
}

double floorReal(double value) { return std::floor(value); }

std::string numberText(int n) {
  const long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(magnitude);  // appended, not prefixed: GCC 12 warns falsely on "-" + string
  return text;
}

std::string rightText(std::string_view t, int n) {
  if (n <= 0) return {};
  const auto count = static_cast<std::size_t>(n);
  if (count >= t.size()) return std::string(t);
  return std::string(t.substr(t.size() - count));
}

double parseNumber(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  const std::size_t digitsStart = i;
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  double value = decimalValue(t.substr(digitsStart, i - digitsStart));
  if (std::isinf(value)) value = 0;  // beyond any double: read as nothing
  return negative ? -value : value;
}

std::string blanks(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string{}; }

std::string charText(int c) {
  if (c < 0 || c > 255) throw ScreenError{};
  return std::string(1, static_cast<char>(c));
}

}  // namespace zed
