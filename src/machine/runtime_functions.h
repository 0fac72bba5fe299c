#pragma once
// The pure functions on numbers and texts that the game uses.
#include <cstdint>
#include <string>
#include <string_view>

namespace zed {

// Nearest signed 16-bit integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the 16-bit range are held at its ends.
std::int16_t roundToInt(double value);

// The largest whole number not above the value.
double floorReal(double value);

// A blank for n >= 0 or "-" for n < 0, then the decimal digits.
std::string numberText(int n);

// The last n characters of t (all of t when n is at least its length).
std::string rightText(std::string_view t, int n);

// Skips leading blanks, reads an optional sign, digits and an optional fraction,
// stops at the first other character; 0 when no number starts the text.
double parseNumber(std::string_view t);

std::string blanks(int n);

// The one-byte text of character code c (0..255).
std::string charText(int c);

}  // namespace zed
