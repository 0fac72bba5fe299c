#include "machine/fonts/font.h"

#include "machine/fonts/font_tables.h"

namespace zed {
namespace {
constexpr Font font8x8{8, 8, glyphRow8x8, glyphRows8x8};
constexpr Font font9x14{9, 14, glyphRow9x14, glyphRows9x14};
constexpr Font font9x16{9, 16, glyphRow9x16, glyphRows9x16};
}  // namespace

// Mode 2 has 8x8 cells and mode 3 9x14; every other mode is the text screen.
const Font& fontForMode(int mode) { return mode == 2 ? font8x8 : mode == 3 ? font9x14 : font9x16; }

}  // namespace zed
