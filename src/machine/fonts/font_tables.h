#pragma once
// The glyph tables behind fontForMode: row `row` of code page 437 byte `ch` per cell size.
#include <cstdint>

namespace zed {

std::uint16_t glyphRow8x8(std::uint8_t ch, int row);
std::uint16_t glyphRow9x14(std::uint8_t ch, int row);
std::uint16_t glyphRow9x16(std::uint8_t ch, int row);
// All rows of the glyph of `ch`, top first.
const std::uint16_t* glyphRows8x8(std::uint8_t ch);
const std::uint16_t* glyphRows9x14(std::uint8_t ch);
const std::uint16_t* glyphRows9x16(std::uint8_t ch);

}  // namespace zed
