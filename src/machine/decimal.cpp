#include "machine/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zed {

namespace {

// A whole number in 32-bit limbs, lowest first.
using Limbs = std::vector<std::uint32_t>;

void multiplyAdd(Limbs& n, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : n) {
    const std::uint64_t t = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

// n = floor(n / divisor); returns whether anything was left over.
bool divide(Limbs& n, std::uint32_t divisor) {
  std::uint64_t rest = 0;
  for (std::size_t i = n.size(); i-- > 0;) {
    const std::uint64_t v = (rest << 32) | n[i];
    n[i] = static_cast<std::uint32_t>(v / divisor);
    rest = v % divisor;
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  return rest != 0;
}

void shiftUp(Limbs& n, int bits) {
  for (; bits >= 32; bits -= 32) n.insert(n.begin(), 0);
  if (bits > 0) multiplyAdd(n, std::uint32_t{1} << bits, 0);
}

int bitLength(const Limbs& n) {
  if (n.empty()) return 0;
  int top = 0;
  for (std::uint32_t v = n.back(); v != 0; v >>= 1) ++top;
  return 32 * static_cast<int>(n.size() - 1) + top;
}

bool bitAt(const Limbs& n, int i) {
  const auto limb = static_cast<std::size_t>(i / 32);
  return limb < n.size() && ((n[limb] >> (i % 32)) & 1u) != 0;
}

bool anyBelow(const Limbs& n, int i) {
  for (int b = 0; b < i; ++b)
    if (bitAt(n, b)) return true;
  return false;
}

// The low 64 bits of floor(n / 2^bits).
std::uint64_t bitsFrom(const Limbs& n, int bits) {
  std::uint64_t v = 0;
  for (int b = 63; b >= 0; --b) v = (v << 1) | (bitAt(n, bits + b) ? 1 : 0);
  return v;
}

}  // namespace

double decimalValue(std::string_view text) {
  Limbs n;
  int digits = 0, fractionDigits = 0, dots = 0;
  for (const char c : text) {
    if (c == '.') {
      if (++dots > 1) return 0;
    } else if (c >= '0' && c <= '9') {
      multiplyAdd(n, 10, static_cast<std::uint32_t>(c - '0'));
      ++digits;
      fractionDigits += dots;
    } else {
      return 0;
    }
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  if (digits == 0 || n.empty()) return 0;

  // value = n / 10^fractionDigits. Scale up by 2^shift so that the quotient keeps at
  // least 55 bits; 10 < 2^4 bounds what the division takes away.
  const int shift = std::max(0, 55 + 4 * fractionDigits - bitLength(n));
  shiftUp(n, shift);
  bool inexact = false;
  for (int i = 0; i < fractionDigits; ++i) inexact = divide(n, 10) || inexact;

  // value = (n + a fraction, nonzero when inexact) * 2^-shift; keep 53 bits, fewer where
  // the result is subnormal.
  const int length = bitLength(n);
  const int exponent = -shift;
  if (length + exponent > std::numeric_limits<double>::max_exponent) return std::numeric_limits<double>::infinity();
  constexpr int lowestBit = std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits;
  const int drop = std::max(length - std::numeric_limits<double>::digits, lowestBit - exponent);
  if (drop <= 0) return std::ldexp(static_cast<double>(bitsFrom(n, 0)), exponent);  // exact
  std::uint64_t kept = drop >= length ? 0 : bitsFrom(n, drop);
  const bool half = bitAt(n, drop - 1);
  if (half && (inexact || anyBelow(n, drop - 1) || (kept & 1) != 0)) ++kept;
  return std::ldexp(static_cast<double>(kept), exponent + drop);  // may round up to 2^1024: infinity
}

}  // namespace zed
