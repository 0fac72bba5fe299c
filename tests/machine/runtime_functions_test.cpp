// The pure number, text and key-name functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/errors.h"
#include "machine/keycode.h"
#include "machine/runtime_functions.h"

namespace zed {
namespace {

// Calls the number, text and key-name helpers with chosen inputs and compares the results with
// literal values, often from a table whose failing entry is printed. The tests need no Screen or
// host and share no state. Depending on the function, input out of range is held to a limit, gives
// zero or an empty text, or throws.
TEST(RoundToInt, NearestWithTiesToEvenHeldToSixteenBits) {
  // The even neighbour wins a tie, so 2.5 gives 2 but 3.5 gives 4; 40000 stops at 32767 and NaN
  // gives 0.
  const struct {
    double value;
    int expected;
  } cases[] = {
      {0.5, 0},      {1.5, 2},         {2.5, 2},       {-2.5, -2},       {3.5, 4},           {-0.5, 0}, {2.4999, 2},
      {-2.5001, -3}, {32767.4, 32767}, {40000, 32767}, {-40000, -32768}, {-32768.5, -32768}, {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(roundToInt(c.value), c.expected) << c.value;
}

TEST(FloorReal, LargestWholeNumberNotAbove) {
  EXPECT_EQ(floorReal(2.7), 2.0);
  // A negative fraction tells floor from truncation, which would give 0.
  EXPECT_EQ(floorReal(-0.5), -1.0);
  EXPECT_EQ(floorReal(-3.0), -3.0);
}

TEST(NumberText, BlankOrMinusThenDigits) {
  EXPECT_EQ(numberText(5258), " 5258");
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ(numberText(-7), "-7");
  EXPECT_EQ(numberText(-32768), "-32768");
}

TEST(RightText, LastCharactersOrAll) {
  EXPECT_EQ(rightText(" 150", 3), "150");
  EXPECT_EQ(rightText("ab", 5), "ab");
  EXPECT_EQ(rightText("ab", 0), "");
  // A negative count is taken as zero, not as an error.
  EXPECT_EQ(rightText("ab", -1), "");
}

TEST(ParseNumber, ReadsTheNumberThatStartsTheText) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"42", 42},        {"   42", 42}, {"-3.5x", -3.5}, {"+7", 7},         {".5", 0.5},
      {"  -.25", -0.25}, {"12.", 12},   {"1 2", 1},      {"5258abc", 5258}, {"", 0},
      {"abc", 0},        {"-", 0},      {".", 0},        {"x12", 0},        {"--1", 0},
  };
  // Reading stops at the first character that cannot continue the number, so "1 2" gives 1;
  // without a digit the result is 0.
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Blanks, AsManyAsAsked) {
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(blanks(0), "");
}

TEST(CharText, OneByteForEachCodeAndIllegalOutside) {
  EXPECT_EQ(charText(65), "A");
  // The explicit length matters: a plain "\0" literal would compare as an empty string.
  EXPECT_EQ(charText(0), std::string(1, '\0'));
  EXPECT_EQ(charText(255), std::string(1, '\xff'));
  for (const int c : {-1, 256}) {
    try {
      charText(c);
      // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << c;
    } catch (const ScreenError& e) {
      EXPECT_EQ(e.code, illegalFunctionCall);
    }
  }
}

TEST(KeyNamed, NamesOfTheReplayScripts) {
  const struct {
    const char* name;
    KeyCode expected;
  } cases[] = {
      {"a", "a"},          {"9", "9"},        {"ESC", keyEscape},
      {"UP", keyUp},       {"DOWN", keyDown}, {"LEFT", keyLeft},
      {"RIGHT", keyRight}, {"F1", keyF1},     {"F10", extendedKey(68)},
      {"ENTER", "\r"},     {"SPACE", " "},    {"TAB", "\t"},
      {"F11", ""},         {"F0", ""},        {"F01", ""},
      {"esc", ""},         {"", ""},          {"\x01", ""},
  };
  // Unknown names give an empty key; case counts, and F01 is not F1.
  for (const auto& c : cases) EXPECT_EQ(keyNamed(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace zed
