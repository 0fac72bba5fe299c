// The stored form of the built-in rows.
#include <gtest/gtest.h>

#include "mapdata/border_outline.h"
#include "mapdata/data_reader.h"
#include "mapdata/gazetteer.h"

namespace zed {
namespace {

// The rows from the first place row on.
std::span<const std::string_view> placeRows() {
  const auto rows = builtInDataRows();
  return rows.subspan(rows.size() - placeCount);
}

bool digits(std::string_view t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos; }

TEST(BuiltInRows, EveryPlaceRowHasTheFixedLayout) {
  for (const std::string_view row : placeRows()) {
    ASSERT_EQ(row.size(), 36u) << row;
    const std::size_t close = row.find('"', 2);
    EXPECT_EQ(row.substr(0, 2), " \"") << row;
    EXPECT_TRUE(close != std::string_view::npos && close >= 5) << row;
    EXPECT_EQ(row.find_first_not_of(' ', close + 1), 27u) << row;  // blanks up to the comma at 28
    EXPECT_EQ(row[27], ',');
    EXPECT_EQ(row[32], ',');
    EXPECT_TRUE(digits(row.substr(28, 4)) && digits(row.substr(33, 3))) << row;
  }
  EXPECT_EQ(placeRows().front(), R"( "Aardenburg"              ,5117,326)");
  EXPECT_EQ(placeRows().back(), R"( "Amsterdam"               ,5222,453)");
}

TEST(BuiltInRows, OutlineRowsHoldWholePairsAndStartEveryRingAnew) {
  const auto rows = builtInDataRows();
  const std::size_t outlineRows = rows.size() - placeCount;
  int point = 1;
  int singles = 0;
  for (std::size_t r = 0; r < outlineRows; ++r) {
    const std::string_view row = rows[r];
    ASSERT_EQ(row[0], ' ');
    const int values = static_cast<int>(std::count(row.begin(), row.end(), ',')) + 1;
    ASSERT_EQ(values % 2, 0) << row;
    const int pairs = values / 2;
    EXPECT_LE(pairs, 7) << row;
    singles += pairs == 1;
    // A row holds points of one ring; a row shorter than seven pairs ends its ring.
    EXPECT_EQ(ringOf(point), ringOf(point + pairs - 1)) << row;
    if (pairs < 7) {
      EXPECT_TRUE(isRingStart(point + pairs) || point + pairs > outlinePointCount) << row;
    }
    point += pairs;
  }
  EXPECT_EQ(point - 1, outlinePointCount);
  EXPECT_EQ(singles, 3);  // the closing points of rings 4, 8 and 10
}

}  // namespace
}  // namespace zed
