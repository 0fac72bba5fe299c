#pragma once
// Glyphs of the text grid: 8x8 cells in mode 2, 9x14 in mode 3, and 9x16 for the text
// screen of mode 0 as a host shows it.
#include <cstdint>

namespace zed {

struct Font {
  int width;   // cell width in pixels
  int height;  // cell height in pixels
  // Row `row` (0 at the top) of the glyph of code page 437 byte `ch`: bit (width-1-x)
  // set where pixel x of the row is lit.
  std::uint16_t (*row)(std::uint8_t ch, int row);
  // All `height` rows of the glyph of `ch`, top first: one call for a whole cell.
  const std::uint16_t* (*rows)(std::uint8_t ch);
};

const Font& fontForMode(int mode);

}  // namespace zed
