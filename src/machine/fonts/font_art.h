#pragma once
// Glyph tables written as string art: one text per pixel row, '#' for a lit pixel and '.'
// for a dark one, packed into bit rows at compile time. A row of the wrong width, a stray
// character or a byte drawn twice stops the build.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zed::font_art {

template <int Height>
struct Glyph {
  std::uint8_t code;         // code page 437 byte
  const char* rows[Height];  // top row first
};

// Bit rows of all 256 bytes; bytes without art stay blank.
template <int Height>
using Table = std::array<std::array<std::uint16_t, Height>, 256>;

template <int Width, int Height, std::size_t N>
consteval Table<Height> pack(const Glyph<Height> (&art)[N]) {
  static_assert(Width >= 1 && Width <= 16, "a bit row holds at most 16 pixels");
  Table<Height> table{};
  std::array<bool, 256> drawn{};
  for (const Glyph<Height>& glyph : art) {
    if (drawn[glyph.code]) throw "byte drawn twice";
    drawn[glyph.code] = true;
    for (int y = 0; y < Height; ++y) {
      const char* text = glyph.rows[y];
      std::uint16_t bits = 0;
      int x = 0;
      for (; text[x] != '\0'; ++x) {
        if (x == Width) throw "row wider than the cell";
        if (text[x] != '#' && text[x] != '.') throw "row holds a character other than # and .";
        if (text[x] == '#') bits |= static_cast<std::uint16_t>(1u << (Width - 1 - x));
      }
      if (x != Width) throw "row narrower than the cell";
      table[glyph.code][y] = bits;
    }
  }
  return table;
}

// Row `row` of byte `ch`; rows outside the cell are dark.
template <std::size_t Height>
constexpr std::uint16_t rowOf(const std::array<std::array<std::uint16_t, Height>, 256>& table, std::uint8_t ch,
                              int row) {
  return row >= 0 && row < static_cast<int>(Height) ? table[ch][row] : 0;
}

}  // namespace zed::font_art
