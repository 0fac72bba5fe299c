// The 9x14 (mode 3) and 9x16 (mode 0 text screen) glyphs, generated from Terminus Font by
// tools/fonts/make_text_fonts.py into fonts/*.inc.
#include "machine/fonts/font_art.h"
#include "machine/fonts/font_tables.h"

namespace zed {
namespace {

constexpr font_art::Glyph<14> art9x14[] = {
#include "machine/fonts/glyphs_9x14.inc"
};
constexpr font_art::Glyph<16> art9x16[] = {
#include "machine/fonts/glyphs_9x16.inc"
};
constexpr auto table9x14 = font_art::pack<9, 14>(art9x14);
constexpr auto table9x16 = font_art::pack<9, 16>(art9x16);

}  // namespace

std::uint16_t glyphRow9x14(std::uint8_t ch, int row) { return font_art::rowOf(table9x14, ch, row); }
std::uint16_t glyphRow9x16(std::uint8_t ch, int row) { return font_art::rowOf(table9x16, ch, row); }
const std::uint16_t* glyphRows9x14(std::uint8_t ch) { return table9x14[ch].data(); }
const std::uint16_t* glyphRows9x16(std::uint8_t ch) { return table9x16[ch].data(); }

}  // namespace zed
