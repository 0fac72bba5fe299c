// The world-to-pixel mapping against an exact reference in whole-number arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "machine/world_window.h"

namespace zed {
namespace {

// --- the reference: exact binary arithmetic on whole numbers of any size ---

using Natural = std::vector<std::uint32_t>;  // 32-bit limbs, lowest first, no leading zero limbs

void trim(Natural& n) {
  while (!n.empty() && n.back() == 0) n.pop_back();
}

Natural natural(std::uint64_t v) {
  Natural n{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
  trim(n);
  return n;
}

Natural times(const Natural& a, std::uint64_t b) {
  Natural r(a.size() + 3, 0);
  for (std::size_t j = 0; j < 2; ++j) {
    const std::uint64_t limb = (b >> (32 * j)) & 0xFFFFFFFFu;
    std::uint64_t carry = 0;
    std::size_t k = j;
    for (const std::uint32_t ai : a) {
      const std::uint64_t t = std::uint64_t{ai} * limb + r[k] + carry;
      r[k++] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    for (; carry != 0; ++k) {
      const std::uint64_t t = std::uint64_t{r[k]} + carry;
      r[k] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
  }
  trim(r);
  return r;
}

Natural plusOne(Natural a) {
  for (std::uint32_t& limb : a)
    if (++limb != 0) return a;
  a.push_back(1);
  return a;
}

// a * 2^bits
Natural shiftedUp(const Natural& a, int bits) {
  if (a.empty()) return a;
  Natural r(static_cast<std::size_t>(bits / 32), 0);
  const int s = bits % 32;
  std::uint32_t carry = 0;
  for (const std::uint32_t limb : a) {
    r.push_back((limb << s) | carry);
    carry = s == 0 ? 0 : limb >> (32 - s);
  }
  r.push_back(carry);
  trim(r);
  return r;
}

// floor(a / 2^bits)
Natural shiftedDown(const Natural& a, int bits) {
  Natural r;
  const auto first = static_cast<std::size_t>(bits / 32);
  const int s = bits % 32;
  for (std::size_t i = first; i < a.size(); ++i) {
    std::uint64_t v = a[i] >> s;
    if (s != 0 && i + 1 < a.size()) v |= std::uint64_t{a[i + 1]} << (32 - s);
    r.push_back(static_cast<std::uint32_t>(v));
  }
  trim(r);
  return r;
}

bool bitAt(const Natural& a, int i) {
  const auto limb = static_cast<std::size_t>(i / 32);
  return limb < a.size() && ((a[limb] >> (i % 32)) & 1u) != 0;
}

// Whether any of the bits below bit i is set.
bool anyBelow(const Natural& a, int i) {
  const auto limb = static_cast<std::size_t>(i / 32);
  for (std::size_t k = 0; k < limb && k < a.size(); ++k)
    if (a[k] != 0) return true;
  return limb < a.size() && (a[limb] & ((std::uint32_t{1} << (i % 32)) - 1)) != 0;
}

int bitLength(const Natural& a) {
  if (a.empty()) return 0;
  int top = 0;
  for (std::uint32_t v = a.back(); v != 0; v >>= 1) ++top;
  return 32 * static_cast<int>(a.size() - 1) + top;
}

// a / 2^bits to the nearest whole number, ties to even: by the guard bit and the bits below.
Natural roundedDown(const Natural& a, int bits) {
  if (bits == 0) return a;
  Natural q = shiftedDown(a, bits);
  const bool guard = bitAt(a, bits - 1);
  if (guard && (anyBelow(a, bits - 1) || bitAt(q, 0))) q = plusOne(std::move(q));
  return q;
}

// a rounded to its `bits` leading binary digits, ties to even.
Natural keptTo(const Natural& a, int bits) {
  const int drop = bitLength(a) - bits;
  if (drop <= 0) return a;
  return shiftedUp(roundedDown(a, drop), drop);
}

std::pair<Natural, std::uint32_t> dividedBy(const Natural& a, std::uint32_t d) {
  Natural q(a.size(), 0);
  std::uint64_t rest = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t v = (rest << 32) | a[i];
    q[i] = static_cast<std::uint32_t>(v / d);
    rest = v % d;
  }
  trim(q);
  return {q, static_cast<std::uint32_t>(rest)};
}

std::uint64_t toUint64(const Natural& a) {
  EXPECT_LE(a.size(), 2u);
  std::uint64_t v = 0;
  for (std::size_t i = std::min<std::size_t>(a.size(), 2); i-- > 0;) v = (v << 32) | a[i];
  return v;
}

// |x| = significand * 2^exponent, the significand a whole number below 2^53.
std::uint64_t significandOf(double x, int& exponent) {
  int e = 0;
  const double fraction = std::frexp(std::fabs(x), &e);
  exponent = e - 53;
  return static_cast<std::uint64_t>(std::ldexp(fraction, 53));
}

constexpr PixelCoord pixelLimit = PixelCoord{1} << 30;

// |difference * scale| as a whole number of 2^-fractionBits.
struct Exact {
  Natural scaled;
  int fractionBits = 0;
};

Exact exactProduct(double difference, double scale) {
  int ed = 0, es = 0;
  const std::uint64_t d = significandOf(difference, ed), s = significandOf(scale, es);
  const int fractionBits = std::max(0, -(ed + es));
  return {shiftedUp(times(natural(d), s), ed + es + fractionBits), fractionBits};
}

PixelCoord pixelOf(const Natural& scaled, int fractionBits, bool negative) {
  const Natural whole = roundedDown(scaled, fractionBits);
  const PixelCoord magnitude =
      bitLength(whole) > 31 ? pixelLimit : std::min(static_cast<PixelCoord>(toUint64(whole)), pixelLimit);
  return negative ? -magnitude : magnitude;
}

// The pixel of a finite product rounded to 64 bits first (the mapping's rule), straight
// to an integer, and to a double first.
struct Pixels {
  PixelCoord via64 = 0, straight = 0, via53 = 0;
};

Pixels referencePixels(double difference, double scale) {
  const Exact exact = exactProduct(difference, scale);
  const bool negative = (difference < 0) != (scale < 0);
  const auto pixel = [&](const Natural& n) { return pixelOf(n, exact.fractionBits, negative); };
  return {pixel(keptTo(exact.scaled, 64)), pixel(exact.scaled), pixel(keptTo(exact.scaled, 53))};
}

// --- the cases ---

// mapX of value under a window whose left edge is origin and whose x scale is scale.
PixelCoord mapped(double value, double origin, double scale) {
  WorldWindow w;
  w.x1 = origin;
  w.sx = scale;
  return mapX(w, value);
}

struct Case {
  double value, origin, scale;
};

// The windows the game puts in force, in both graphics modes.
std::vector<WorldWindow> gameWindows() {
  std::vector<WorldWindow> windows;
  for (const auto& [lastX, lastY] : {std::pair{639, 199}, std::pair{719, 347}}) {
    windows.push_back(makeWorldWindow(260, 5390, 930, 5050, false, lastX, lastY));  // game
    windows.push_back(makeWorldWindow(160, 5380, 830, 5040, false, lastX, lastY));  // loading
    windows.push_back(makeWorldWindow(0, 0, 1000, 500, false, lastX, lastY));       // title
    windows.push_back(makeWorldWindow(-320, -100, 319, 99, true, lastX, lastY));    // instructions
  }
  return windows;
}

// Every whole coordinate from well outside each game window to well beyond it, and the
// radius of the disc, as x and as y (in the window's variant).
std::vector<Case> gameCases() {
  std::vector<Case> cases;
  for (const WorldWindow& w : gameWindows()) {
    for (double x = w.x1 - 1000; x <= w.x2 + 1000; ++x) cases.push_back({x, w.x1, w.sx});
    for (double y = w.y1 - 1000; y <= w.y2 + 1000; ++y)
      cases.push_back(w.screenVariant ? Case{y, w.y1, w.sy} : Case{w.y2, y, w.sy});
    cases.push_back({4.5, 0, w.sx});
  }
  return cases;
}

// Products within a hair of a pixel's edge: for a difference d and a pixel k, the two
// scales whose product with d lies nearest k + 1/2. Those within one 64-bit unit of the
// last place of k + 1/2 are all kept, those within a double's unit one pixel in `stride`
// (they are many), and only where rounding to 64 bits first gives another pixel than
// rounding straight to an integer or to a double first. The search runs in 128-bit
// integers for speed; the reference above decides.
int bitLength(unsigned __int128 v) {
  int n = 0;
  for (; v != 0; v >>= 1) ++n;
  return n;
}

std::vector<Case> nearTies() {
  using U128 = unsigned __int128;
  std::vector<Case> cases;
  const std::uint32_t differences[] = {3,     5,     10,    30,    333,   639,   1000,  2047,   8191,   8193,   9999,
                                       12345, 16385, 30001, 32767, 40000, 65535, 99999, 250001, 524287, 1000003};
  for (const std::uint32_t d : differences) {
    const std::uint32_t stride = d / 500 + 1;
    for (std::uint32_t k = d / 4; k < 2 * d; ++k) {
      int e = 0;
      std::frexp((k + 0.5) / d, &e);
      const int es = e - 53;  // scale = significand * 2^es, significand in [2^52, 2^53)
      const U128 tie = U128{2 * std::uint64_t{k} + 1} << (-es - 1);  // k + 1/2 in units of 2^es
      const auto below = static_cast<std::uint64_t>(tie / d);
      for (const std::uint64_t significand : {below, below + 1}) {
        if (significand < (std::uint64_t{1} << 52) || significand >= (std::uint64_t{1} << 53)) continue;
        const U128 product = U128{significand} * d;
        const U128 off = product > tie ? product - tie : tie - product;
        const int length = bitLength(product);
        const bool within64 = length > 64 && off <= (U128{1} << (length - 64));
        const bool within53 = off <= (U128{1} << (length - 53));
        if (!within64 && !(within53 && k % stride == 0)) continue;
        const double scale = std::ldexp(static_cast<double>(significand), es);
        const Pixels p = referencePixels(d, scale);
        if (p.via64 != p.straight || p.via64 != p.via53) cases.push_back({static_cast<double>(d), 0, scale});
      }
    }
  }
  return cases;
}

// Whole-number differences up to 2^53 and scales over a wide range of magnitudes.
std::vector<Case> randomCases() {
  std::mt19937_64 random(20240611);
  std::vector<Case> cases;
  for (int i = 0; i < 20000; ++i) {
    const int bits = static_cast<int>(random() % 54);
    auto d = static_cast<double>(random() & ((std::uint64_t{1} << bits) - 1));
    if (random() % 2) d = -d;
    const double significand = static_cast<double>((random() >> 11) | (std::uint64_t{1} << 52));
    double scale = std::ldexp(significand, static_cast<int>(random() % 100) - 130);
    if (random() % 4 == 0) scale = -scale;
    const double origin = static_cast<double>(static_cast<std::int64_t>(random() % 20001) - 10000);
    if (std::fabs(d) + std::fabs(origin) < 9e15) cases.push_back({origin + d, origin, scale});
  }
  return cases;
}

// value - origin worked out apart from the mapping's own subtraction: in whole numbers
// where both are whole (every point and corner the game passes), else only from edge 0.
double exactDifference(const Case& c) {
  if (c.origin == 0) return c.value;
  EXPECT_TRUE(c.value == std::floor(c.value) && c.origin == std::floor(c.origin)) << c.value << " - " << c.origin;
  const std::int64_t whole = static_cast<std::int64_t>(c.value) - static_cast<std::int64_t>(c.origin);
  EXPECT_EQ(static_cast<std::int64_t>(static_cast<double>(whole)), whole) << "not a double: " << whole;
  return static_cast<double>(whole);
}

void expectReference(const std::vector<Case>& cases, const char* table) {
  int failures = 0;
  for (const Case& c : cases) {
    const PixelCoord expected = referencePixels(exactDifference(c), c.scale).via64;
    const PixelCoord got = mapped(c.value, c.origin, c.scale);
    if (got != expected && ++failures <= 10)
      ADD_FAILURE() << table << ": (" << c.value << " - " << c.origin << ") * " << std::hexfloat << c.scale
                    << std::defaultfloat << " gives " << got << ", exactly " << expected;
  }
  EXPECT_EQ(failures, 0) << table;
}

TEST(WorldWindowProduct, GameWindowsMatchTheExactReference) {
  expectReference(gameCases(), "game windows");
  // 5 * (639 / 10) lies just below 319.5 and 5 * (639 / 30) just above 106.5; a product
  // rounded to a double lands on the tie and goes to the even neighbour instead.
  EXPECT_EQ(mapX(makeWorldWindow(0, 0, 10, 10, false, 639, 199), 5), 319);
  EXPECT_EQ(mapX(makeWorldWindow(0, 0, 30, 10, false, 639, 199), 5), 107);
}

TEST(WorldWindowProduct, NearTiesRoundToSixtyFourBitsFirst) {
  const std::vector<Case> cases = nearTies();
  int againstStraight = 0, againstDouble = 0;
  for (const Case& c : cases) {
    const Pixels p = referencePixels(c.value, c.scale);
    againstStraight += p.via64 != p.straight;
    againstDouble += p.via64 != p.via53;
    // Both signs, through mapX and both variants of mapY, from an edge other than 0.
    WorldWindow w;
    w.x1 = w.y1 = -260;
    w.y2 = 5390;
    w.sx = w.sy = c.scale;
    EXPECT_EQ(mapX(w, w.x1 + c.value), p.via64) << c.value << " * " << std::hexfloat << c.scale;
    EXPECT_EQ(mapX(w, w.x1 - c.value), -p.via64) << c.value << " * " << std::hexfloat << c.scale;
    EXPECT_EQ(mapY(w, w.y2 - c.value), p.via64) << c.value << " * " << std::hexfloat << c.scale;
    w.screenVariant = true;
    EXPECT_EQ(mapY(w, w.y1 + c.value), p.via64) << c.value << " * " << std::hexfloat << c.scale;
  }
  // The construction must really produce both kinds of near-tie.
  EXPECT_GE(againstStraight, 500);
  EXPECT_GE(againstDouble, 500);
}

TEST(WorldWindowProduct, WideRangesMatchTheExactReference) { expectReference(randomCases(), "random"); }

// Products just inside and just outside the distance from a pixel's edge within which
// the mapping stops trusting the double product, for small and large pixels.
TEST(WorldWindowProduct, ProductsNearTheQuickPathsMargin) {
  std::vector<Case> cases;
  for (const double d : {1.0, 3.0, 639.0, 4097.0, 99999.0, 1048573.0})
    for (const double k : {0.0, 1.0, 106.0, 319.0, 5000.0, 268435000.0})
      for (const double off : {0x1p-18, 0x1p-19, 0x1p-20, 0x1p-21, 0x1p-24, 0x1p-30})
        for (const double sign : {-1.0, 1.0}) {
          const double scale = (k + 0.5 + sign * off) / d;
          cases.push_back({d, 0, scale});
          cases.push_back({d, 0, std::nextafter(scale, 0.0)});
          cases.push_back({d, 0, std::nextafter(scale, 1e300)});
        }
  expectReference(cases, "near the margin");
}

TEST(WorldWindowProduct, CarryOutOfTheSixtyFourthBit) {
  // 10787 * ((2^66 - 1) / 10787) = 2^66 - 1: kept to 64 bits it rounds up to 2^66.
  const auto [quotient, rest] = dividedBy(Natural{0xFFFFFFFFu, 0xFFFFFFFFu, 3}, 10787);
  ASSERT_EQ(rest, 0u);
  const auto significand = static_cast<double>(toUint64(quotient));
  EXPECT_EQ(mapped(10787, 0, std::ldexp(significand, -56)), 1024);  // 1024 - 2^-56
  EXPECT_EQ(mapped(-10787, 0, std::ldexp(significand, -67)), 0);    // -(1/2 - 2^-67): a tie, to even
  EXPECT_EQ(mapped(10787, 0, std::ldexp(significand, -45)), 1 << 21);
}

TEST(WorldWindowProduct, SpecialValues) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    double value, origin, scale;
    PixelCoord expected;
  } cases[] = {
      {nan, 0, 1, 0},
      {0, nan, 1, 0},
      {5, 0, nan, 0},
      {inf, 0, 1, pixelLimit},
      {inf, 0, -1, -pixelLimit},
      {-inf, 0, 1, -pixelLimit},
      {inf, 0, 0, 0},
      {0, 0, inf, 0},
      {inf, inf, 1, 0},
      {3, 0, inf, pixelLimit},
      {-3, 0, inf, -pixelLimit},
      {1e15, 0, 1, pixelLimit},
      {-1e15, 0, 1, -pixelLimit},
      {1 << 30, 0, 1, pixelLimit},
      {(1 << 30) - 1, 0, 1, (1 << 30) - 1},
      {1e300, -1e300, 1e300, pixelLimit},
      {9007199254740992.0, 0, tiny, 0},
      {1, 0, tiny, 0},
      {1, 0, 0.5, 0},
      {3, 0, 0.5, 2},
      {5, 0, 0.5, 2},
      {-5, 0, 0.5, -2},
      {7, 0, 0.5, 4},
      {-1, 0, 0.5, 0},
      {0, 0, 1e300, 0},
      {-0.0, 0, 5, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mapped(c.value, c.origin, c.scale), c.expected) << c.value << " - " << c.origin << " times " << c.scale;
}

// Where long double is the x87 extended format, its product gives the very same pixels.
PixelCoord extendedPixel(double value, double origin, double scale) {
  const long double product = (static_cast<long double>(value) - origin) * scale;
  if (std::isnan(product)) return 0;
  const long double limit = pixelLimit;
  const long double clamped = product < -limit ? -limit : product > limit ? limit : product;
  const long double below = std::floor(clamped);
  const long double fraction = clamped - below;
  auto result = static_cast<PixelCoord>(below);
  if (fraction > 0.5L || (fraction == 0.5L && result % 2 != 0)) ++result;
  return result;
}

TEST(WorldWindowProduct, SameAsTheX87ExtendedProduct) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not the x87 format here";
  for (const auto& cases : {gameCases(), nearTies(), randomCases()})
    for (const Case& c : cases)
      ASSERT_EQ(mapped(c.value, c.origin, c.scale), extendedPixel(c.value, c.origin, c.scale))
          << "(" << c.value << " - " << c.origin << ") * " << std::hexfloat << c.scale;
}

}  // namespace
}  // namespace zed
