#include "machine/code_page.h"

#include <array>
#include <utility>

namespace zed {

namespace {

// Latin-1 characters (U+00A0..U+00FF) that code page 437 holds, with their byte there.
constexpr std::array<std::pair<char32_t, unsigned char>, 53> latin1InCodePage437{{
    {0xA0, 0xFF}, {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xAA, 0xA6},
    {0xAB, 0xAE}, {0xAC, 0xAA}, {0xB0, 0xF8}, {0xB1, 0xF1}, {0xB2, 0xFD}, {0xB5, 0xE6},
    {0xB7, 0xFA}, {0xBA, 0xA7}, {0xBB, 0xAF}, {0xBC, 0xAC}, {0xBD, 0xAB}, {0xBF, 0xA8},
    {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC6, 0x92}, {0xC7, 0x80}, {0xC9, 0x90}, {0xD1, 0xA5},
    {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE0, 0x85}, {0xE1, 0xA0}, {0xE2, 0x83},
    {0xE4, 0x84}, {0xE5, 0x86}, {0xE6, 0x91}, {0xE7, 0x87}, {0xE8, 0x8A}, {0xE9, 0x82},
    {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D}, {0xED, 0xA1}, {0xEE, 0x8C}, {0xEF, 0x8B},
    {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF7, 0xF6},
    {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81}, {0xFF, 0x98},
}};

// The capital of each small letter of code page 437: its own capital where the code
// page has one (ç, ü, é, ä, å, æ, ö, ñ), else the plain capital, as capitals were
// written without their accent where the letters were missing.
constexpr std::array<std::pair<unsigned char, unsigned char>, 25> capitals437{{
    {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92},
    {0x94, 0x99}, {0xA4, 0xA5}, {0x83, 'A'},  {0x85, 'A'},  {0xA0, 'A'},  {0x88, 'E'},
    {0x89, 'E'},  {0x8A, 'E'},  {0x8B, 'I'},  {0x8C, 'I'},  {0x8D, 'I'},  {0xA1, 'I'},
    {0x93, 'O'},  {0x95, 'O'},  {0xA2, 'O'},  {0x96, 'U'},  {0x97, 'U'},  {0xA3, 'U'},
    {0x98, 'Y'},
}};

bool isLatin1Letter(char32_t c) { return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7; }

}  // namespace

char32_t nextCharacter(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  int more = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) more = 1, c = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) more = 2, c = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) more = 3, c = lead & 0x07, least = 0x10000;
  else return 0xFFFD;
  for (; more > 0; --more) {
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

bool isNameCharacter(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return true;
  return isLatin1Letter(character) && codePage437(character).has_value();
}

unsigned char upperCase437(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 'a' + 'A');
  for (auto [small, capital] : capitals437)
    if (small == byte) return capital;
  return byte;
}

std::string upperCase437(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(upperCase437(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8From437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    char32_t c = byte >= 0x20 && byte < 0x7F ? byte : 0xFFFD;
    for (auto [latin1, inPage] : latin1InCodePage437)
      if (inPage == byte) c = latin1;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace zed
