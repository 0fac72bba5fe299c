// Degree-minute values into map units.
#include <gtest/gtest.h>

#include "machine/runtime_functions.h"
#include "mapdata/border_outline.h"

namespace zed {
namespace {

// The conversion step by step, through the text of the number: the degrees by a floor
// of the quotient, the minutes from the last two characters of its decimal text.
std::int16_t convertThroughText(int v) {
  const double degrees = 100 * floorReal(v / 100.0);
  const double minutes = parseNumber(rightText(numberText(v), 2));
  return roundToInt(degrees + minutes * 5.0 / 3.0);
}

TEST(DegreeMinuteToMapUnits, ConvertsTheTableValues) {
  const struct {
    int stored, units;
  } cases[] = {
      {5258, 5297}, {447, 478},   {359, 398},   {5200, 5200}, {5045, 5075}, {5222, 5237}, {601, 602}, {5002, 5003},
      {5159, 5198}, {5001, 5002}, {5003, 5005}, {0, 0},       {7, 12},      {59, 98},     {100, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(degreeMinuteToMapUnits(static_cast<std::int16_t>(c.stored)), c.units) << c.stored;
}

TEST(DegreeMinuteToMapUnits, AgreesWithTheTextFormOverTheWholeRange) {
  for (int v = 0; v <= 32767; ++v)
    ASSERT_EQ(degreeMinuteToMapUnits(static_cast<std::int16_t>(v)), convertThroughText(v)) << v;
}

TEST(DegreeMinuteToMapUnits, ResultsBeyondSixteenBitsAreHeldAtTheTop) {
  // 327 degrees 40 minutes is exactly 32767; from 41 minutes on the result would not fit.
  EXPECT_EQ(degreeMinuteToMapUnits(32740), 32767);
  EXPECT_EQ(degreeMinuteToMapUnits(32741), 32767);
  EXPECT_EQ(degreeMinuteToMapUnits(32767), 32767);
}

}  // namespace
}  // namespace zed
