#include "machine/world_window.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "machine/errors.h"

namespace zed {

namespace {

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == sizeof(std::uint64_t),
              "doubles are taken apart as IEEE binary64");

// Far beyond any screen, yet small enough that pixel arithmetic never overflows.
constexpr std::uint64_t pixelLimit = std::uint64_t{1} << 30;

// The bits of the significand the product keeps, as the x87 extended format does.
constexpr int productBits = 64;

// A finite double as sign * significand * 2^exponent, the significand a whole number
// below 2^53.
struct Binary {
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
};

Binary takeApart(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  Binary b;
  b.negative = (bits >> 63) != 0;
  b.significand = bits & fractionMask;
  if (biased == 0) {
    b.exponent = -1074;  // subnormal: no hidden bit
  } else {
    b.significand |= std::uint64_t{1} << 52;
    b.exponent = biased - 1075;
  }
  return b;
}

// An unsigned 128-bit number, built from 64-bit halves so that it is the same everywhere.
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

Wide multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t half = 0xFFFFFFFFu;
  const std::uint64_t aLow = a & half, aHigh = a >> 32, bLow = b & half, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow, highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & half) + (highLow & half);  // below 3 * 2^32
  return Wide{highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & half)};
}

int bitLength(const Wide& v) {
  return v.high != 0 ? 64 + static_cast<int>(std::bit_width(v.high)) : static_cast<int>(std::bit_width(v.low));
}

// v / 2^shift rounded to nearest, ties to even; shift >= 0. The result never exceeds 2^63.
std::uint64_t roundedShift(std::uint64_t v, int shift) {
  if (shift == 0) return v;
  if (shift > 64) return 0;  // below one half
  if (shift == 64) return v > (std::uint64_t{1} << 63) ? 1 : 0;
  const std::uint64_t whole = v >> shift;
  const std::uint64_t rest = v & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
}

// The product of two finite doubles held with a 64-bit significand: significand * 2^exponent,
// the significand below 2^64. Rounded once, to nearest with ties to even.
struct Product {
  std::uint64_t significand = 0;
  int exponent = 0;
};

Product productOf(const Binary& a, const Binary& b) {
  const Wide exact = multiply(a.significand, b.significand);  // below 2^106
  Product p{exact.low, a.exponent + b.exponent};
  const int excess = bitLength(exact) - productBits;
  if (excess <= 0) return p;  // already exact in 64 bits
  // 1 <= excess <= 42: the dropped bits all lie in the low half.
  const std::uint64_t kept = (exact.high << (64 - excess)) | (exact.low >> excess);
  const std::uint64_t rest = exact.low & ((std::uint64_t{1} << excess) - 1);
  const std::uint64_t half = std::uint64_t{1} << (excess - 1);
  const bool up = rest > half || (rest == half && (kept & 1) != 0);
  p.exponent += excess;
  p.significand = kept + (up ? 1 : 0);
  if (p.significand == 0) {  // carried out of 64 bits: 2^64 is 2^63 * 2
    p.significand = std::uint64_t{1} << 63;
    ++p.exponent;
  }
  return p;
}

// The exact pixel of difference * scale, as nearestPixel below describes it. Out of
// line, so that the common case pays nothing for the rare one's work space.
[[gnu::noinline]] PixelCoord exactPixel(double difference, double scale) {
  if (std::isnan(difference) || std::isnan(scale)) return 0;
  const Binary d = takeApart(difference), s = takeApart(scale);
  const bool negative = d.negative != s.negative;
  std::uint64_t magnitude = 0;
  if (std::isinf(difference) || std::isinf(scale)) {
    if (difference == 0 || scale == 0) return 0;  // infinity times zero is NaN
    magnitude = pixelLimit;
  } else {
    const Product p = productOf(d, s);
    if (p.significand == 0) {
      magnitude = 0;
    } else if (p.exponent >= 0) {
      magnitude =
          (p.exponent > 30 || p.significand > (pixelLimit >> p.exponent)) ? pixelLimit : p.significand << p.exponent;
    } else {
      magnitude = std::min(roundedShift(p.significand, -p.exponent), pixelLimit);
    }
  }
  const auto pixel = static_cast<PixelCoord>(magnitude);
  return negative ? -pixel : pixel;
}

// The pixel of (value - origin) * scale. The difference is a double subtraction, exact
// whenever the exact difference fits in 53 significant bits (always for the whole numbers
// below 2^53 the game passes); otherwise it is rounded to the nearest double (and may
// overflow to infinity). The product is exact in 128 bits, rounded once to a 64-bit
// significand, and that is rounded to the nearest integer, ties to even, within
// +-pixelLimit. NaN anywhere gives 0.
PixelCoord nearestPixel(double value, double origin, double scale) {
  const double difference = value - origin;
  // Most products lie well away from a pixel's edge. Below 2^29 the double product is
  // within 2^-24 of the exact one, and rounding that to 64 bits moves it less again, so
  // when the double lies more than 2^-20 away from a half the exact product rounds to
  // the same pixel, whatever either rounding does. Only the rest need the exact product.
  const double estimate = difference * scale;
  if (std::fabs(estimate) < 0x1p29) {  // false for NaN and infinity
    constexpr double margin = 0x1p-20;
    const auto truncated = static_cast<PixelCoord>(estimate);                  // toward zero
    const double rest = std::fabs(estimate - static_cast<double>(truncated));  // below 1, exact
    if (rest < 0.5 - margin) return truncated;
    if (rest > 0.5 + margin) return estimate < 0 ? truncated - 1 : truncated + 1;
  }
  return exactPixel(difference, scale);
}

}  // namespace

WorldWindow makeWorldWindow(double x1, double y1, double x2, double y2, bool screenVariant, int lastX, int lastY) {
  if (!(x1 < x2 || x2 < x1) || !(y1 < y2 || y2 < y1)) throw ScreenError{};  // also refuses NaN corners
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  WorldWindow w;
  w.x1 = x1;
  w.y1 = y1;
  w.x2 = x2;
  w.y2 = y2;
  w.screenVariant = screenVariant;
  w.sx = lastX / (x2 - x1);
  w.sy = lastY / (y2 - y1);
  return w;
}

PixelCoord mapX(const WorldWindow& w, double x) { return nearestPixel(x, w.x1, w.sx); }

PixelCoord mapY(const WorldWindow& w, double y) {
  // Plain variant: y grows upward, so the top edge is y2.
  if (w.screenVariant) return nearestPixel(y, w.y1, w.sy);
  return nearestPixel(w.y2, y, w.sy);
}

}  // namespace zed
