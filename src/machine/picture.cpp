/*
 * Turns a Framebuffer into a picture, a plain PBM or text, without changing it. renderPicture
 * draws mode 0 from the character grid through the font and copies the pixels in other modes.
 * pbmText writes out that result, while gridText reads the grid directly whatever the mode.
 */
#include "machine/picture.h"

#include <algorithm>

#include "machine/fonts/font.h"

namespace zed {

namespace {

// Mode 0 as a host shows it: each character of the grid in its text-screen glyph.
Picture renderTextScreen(const Framebuffer& display) {
  const Font& font = fontForMode(0);
  Picture picture{textColumns * font.width, textRows * font.height, {}};
  picture.lit.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t ch = display.charAt(row, column);
      for (int y = 0; y < font.height; ++y) {
        const std::uint16_t bits = font.row(ch, y);
        const std::size_t line = static_cast<std::size_t>((row - 1) * font.height + y) * picture.width;
        for (int x = 0; x < font.width; ++x) {
          // The leftmost pixel is the highest of the font.width bits: at width 9, x = 0 takes bit
          // 8 and x = 8 takes bit 0.
          picture.lit[line + (column - 1) * font.width + x] = (bits >> (font.width - 1 - x)) & 1u;
        }
      }
    }
  }
  return picture;
}

}  // namespace

Picture renderPicture(const Framebuffer& display) {
  if (display.mode == 0) return renderTextScreen(display);
  Picture picture{display.width, display.height, {}};
  const std::size_t size = static_cast<std::size_t>(std::max(display.width, 0)) * std::max(display.height, 0);
  picture.lit.assign(size, 0);
  // If pixels holds fewer entries than the size calls for, the rest stay dark; surplus entries are
  // ignored.
  const std::size_t have = std::min(size, display.pixels.size());
  for (std::size_t i = 0; i < have; ++i) picture.lit[i] = display.pixels[i] != 0;
  return picture;
}

std::string pbmText(const Framebuffer& display) {
  constexpr int lineLength = 70;  // the longest line a plain PBM may have
  const Picture picture = renderPicture(display);
  std::string out = "P1\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
  // Room for the digits, the breaks inside rows and one newline per row, so the loop need not
  // reallocate.
  out.reserve(out.size() + picture.lit.size() + picture.lit.size() / lineLength + picture.height + 1);
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; ++x) {
      out += picture.lit[line + x] ? '1' : '0';
      // A 720-pixel row becomes ten lines of 70 digits and one of 20. One joint test adds a single
      // newline even where a row's end falls on a multiple of 70.
      if ((x + 1) % lineLength == 0 || x + 1 == picture.width) out += '\n';
    }
  }
  return out;
}

std::string gridText(const Framebuffer& display) {
  std::string out;
  out.reserve(textRows * (textColumns + 1));
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t ch = display.charAt(row, column);
      out += ch == 0 ? ' ' : static_cast<char>(ch);  // a cell never written shows as a blank
    }
    out += '\n';
  }
  return out;
}

}  // namespace zed
