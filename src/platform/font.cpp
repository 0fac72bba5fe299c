#include "font.h"
// placeholder, replaced by the real glyph tables
namespace zed {
namespace {
std::uint16_t blankRow(std::uint8_t, int) { return 0; }
const Font font8x8{8, 8, blankRow};
const Font font9x14{9, 14, blankRow};
const Font font9x16{9, 16, blankRow};
}  // namespace
const Font& fontForMode(int mode) { return mode == 2 ? font8x8 : mode == 3 ? font9x14 : font9x16; }
}  // namespace zed
