#include "hosts/common/view/palette.h"

#include <array>

namespace zed {

namespace {
constexpr std::array<std::uint32_t, 16> textPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
}  // namespace

ShownColours shownColours(const Framebuffer& display) {
  if (display.mode != 0) return {0xFFFFFF, 0x000000};
  // Foreground 16..31 blinks on the card; the colour is that of its low four bits.
  return {textPalette[static_cast<unsigned>(display.textForeground) & 15],
          textPalette[static_cast<unsigned>(display.textBackground) & 7]};
}

}  // namespace zed
