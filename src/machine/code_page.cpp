/*
 * Converts between Unicode characters, UTF-8 text and the single bytes of code pages 437 and 850.
 * Code page 437 has a table of pairs, searched in turn; 850 has one indexed by letter, from which
 * the reverse table is built at compile time, so the two directions agree. A name's bytes go
 * through the reverse table to characters, which are then capitalised or written as UTF-8.
 */
#include "machine/code_page.h"

#include <array>
#include <utility>

namespace zed {

namespace {

// Latin-1 characters (U+00A0..U+00FF) that code page 437 holds, with their byte there.
constexpr std::array<std::pair<char32_t, unsigned char>, 53> latin1InCodePage437{{
    {0xA0, 0xFF}, {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xAA, 0xA6}, {0xAB, 0xAE}, {0xAC, 0xAA},
    {0xB0, 0xF8}, {0xB1, 0xF1}, {0xB2, 0xFD}, {0xB5, 0xE6}, {0xB7, 0xFA}, {0xBA, 0xA7}, {0xBB, 0xAF}, {0xBC, 0xAC},
    {0xBD, 0xAB}, {0xBF, 0xA8}, {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC6, 0x92}, {0xC7, 0x80}, {0xC9, 0x90}, {0xD1, 0xA5},
    {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE0, 0x85}, {0xE1, 0xA0}, {0xE2, 0x83}, {0xE4, 0x84}, {0xE5, 0x86},
    {0xE6, 0x91}, {0xE7, 0x87}, {0xE8, 0x8A}, {0xE9, 0x82}, {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D}, {0xED, 0xA1},
    {0xEE, 0x8C}, {0xEF, 0x8B}, {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF7, 0xF6},
    {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81}, {0xFF, 0x98},
}};

// The code page 850 byte of each Latin-1 letter, U+00C0 to U+00FF without × and ÷.
constexpr std::array<unsigned char, 64> letterBytes850 = {
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x00, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0x00, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};

// The Latin-1 letter of each byte of code page 850 from 0x80 on, or 0 for a byte that
// holds none.
constexpr auto lettersOf850 = [] {
  std::array<char32_t, 128> table{};
  // U+00C9 is entry 9 and holds 0x90, so table[0x10] becomes 0xC9. The zero entries must be
  // skipped: subtracting 0x80u from them would wrap to an index far outside the table.
  for (std::size_t i = 0; i < letterBytes850.size(); ++i)
    if (letterBytes850[i] != 0) table[letterBytes850[i] - 0x80u] = static_cast<char32_t>(0xC0 + i);
  return table;
}();

char32_t nameCharacterOf(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F) return byte;
  if (byte >= 0x80 && lettersOf850[byte - 0x80u] != 0) return lettersOf850[byte - 0x80u];
  return 0xFFFD;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 gives 0xC3 (its top bits, 3) and then 0xA9 (its low six bits, 0x29).
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t nextCharacter(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // The lead byte is read unchecked, so i must be below text.size(). It always advances, so a loop
  // over malformed text still ends.
  const unsigned char lead = byte(i++);
  int more = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0x80) return lead;
  // `least` is the smallest character that needs this many bytes; the check after the loop uses it
  // to reject overlong forms.
  if ((lead & 0xE0) == 0xC0) more = 1, c = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) more = 2, c = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) more = 3, c = lead & 0x07, least = 0x10000;
  else return 0xFFFD;
  for (; more > 0; --more) {
    // The byte that breaks a sequence is not consumed, so the next call starts on it: 0xC3 0x41
    // gives U+FFFD and then "A".
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

std::optional<unsigned char> codePage437(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<unsigned char>(character);
  for (auto [latin1, byte] : latin1InCodePage437)
    if (latin1 == character) return byte;
  return std::nullopt;
}

std::optional<unsigned char> nameByte(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<unsigned char>(character);
  // The zero entries stand for × and ÷, which must not pass as a byte 0.
  if (character >= 0xC0 && character <= 0xFF && letterBytes850[character - 0xC0] != 0)
    return letterBytes850[character - 0xC0];
  return std::nullopt;
}

bool isNameCharacter(char32_t character) { return nameByte(character).has_value(); }

std::string upperCaseName(std::string_view bytes) {
  std::string out(bytes);
  for (char& ch : out) {
    const char32_t c = nameCharacterOf(static_cast<unsigned char>(ch));
    // Latin-1 puts each capital 0x20 below its small letter, as ASCII does.
    const bool small = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    // The byte exists for every character that gets here, since × would only come from ÷, excluded
    // above. Byte 0x82 is é (U+00E9), less 0x20 is É (U+00C9), byte 0x90.
    if (small) ch = static_cast<char>(*nameByte(c - 0x20));
  }
  return out;
}

std::string utf8FromName(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) appendUtf8(out, nameCharacterOf(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace zed
