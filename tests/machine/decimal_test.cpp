// Decimal text to the nearest double, against known values and the standard library.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "machine/decimal.h"

namespace zed {
namespace {

TEST(DecimalValue, KnownValuesAndHardRoundings) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::string zeros300(300, '0');
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"0.5", 0.5},
      {".25", 0.25},
      {"3.", 3},
      {"000012.5000", 12.5},
      {"0.1", 0.1},
      {"0.0005", 0.0005},
      {"1.0000000000000002", 1.0000000000000002},
      // 2^53 + 1 lies halfway between two doubles: to the even one, unless anything follows.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.000000000000000000000000001", 9007199254740994.0},
      {"9007199254740995", 9007199254740996.0},
      {"9007199254740994.9999999999999999999", 9007199254740994.0},
      // 1 + 2^-53, exactly halfway between 1 and the next double, and a hair above it.
      {"1.00000000000000011102230246251565404236316680908203125", 1.0},
      {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
      {"179769313486231570" + zeros300.substr(0, 291), std::numeric_limits<double>::max()},
      {"179769313486231581" + zeros300.substr(0, 291), inf},  // rounds up to 2^1024
      {"1" + zeros300 + "0000000000", inf},
      {"0." + zeros300 + "1", 1e-301},
      // Subnormals, and below half the smallest: zero.
      {"0." + std::string(323, '0') + "49406564584124654", std::numeric_limits<double>::denorm_min()},
      {"0." + zeros300 + zeros300 + "1", 0},
      // Not of the form: nothing.
      {"", 0},
      {".", 0},
      {"1.2.3", 0},
      {"-1", 0},
      {"1e5", 0},
      {" 1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(decimalValue(c.text), c.expected) << '"' << c.text << '"';
}

// Digits of every length and place of the point read as the standard library reads them.
TEST(DecimalValue, SameAsTheStandardLibrary) {
  std::mt19937 random(1983);
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % (i % 10 == 0 ? 60 : 22));
    for (int d = 0; d < length; ++d) text += static_cast<char>('0' + random() % 10);
    const auto point = random() % (text.size() + 2);
    if (point <= text.size()) text.insert(point, ".");
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
    const double got = decimalValue(text);
    if (got != expected && ++failures <= 10)
      ADD_FAILURE() << '"' << text << "\" gives " << std::hexfloat << got << ", not " << expected;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace zed
