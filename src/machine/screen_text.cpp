// The 80 by 25 text grid: cursor, writing with wrap and scroll, number fields.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "machine/fonts/font.h"
#include "machine/screen.h"

namespace zed {

namespace {

bool showsPixels(const Framebuffer& d) {
  return d.mode != 0 && d.width > 0 && d.height > 0 &&
         d.pixels.size() == static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height);
}

// The pixels (0 or 1) of a byte's bits, the highest bit first: a glyph row is copied
// into the screen eight pixels at a time rather than bit by bit.
constexpr auto bitPixels = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (int value = 0; value < 256; ++value)
    for (int i = 0; i < 8; ++i) table[value][i] = static_cast<std::uint8_t>((value >> (7 - i)) & 1);
  return table;
}();

// The pixel rows that belong to the text grid: all 25 cell rows, clipped to the screen.
int textPixelRows(const Framebuffer& d, const Font& font) { return std::min(d.height, textRows * font.height); }

}  // namespace

void Screen::moveTextCursor(int row, int column) {
  noteActivity(idle_);
  if (row < 1 || row > textRows || column < 1 || column > textColumns) throw ScreenError{};
  cursorRow_ = row;
  cursorColumn_ = column;
}

// Each operation tells the host once, when anything changed.
void Screen::printText(std::string_view text) {
  noteActivity(idle_);
  const auto before = display_.changes;
  writeText(text);
  if (display_.changes != before) tellHost();
}

void Screen::printLine(std::string_view text) {
  noteActivity(idle_);
  const auto before = display_.changes;
  writeText(text);
  endLine();
  if (display_.changes != before) tellHost();
}

void Screen::printNumberField(std::string_view format, int value) {
  noteActivity(idle_);
  const std::size_t hashes = format.find('#');
  const std::string_view literal = format.substr(0, std::min(hashes, format.size()));
  std::size_t width = 0;
  if (hashes != std::string_view::npos) {
    while (hashes + width < format.size() && format[hashes + width] == '#') ++width;
  }
  const std::string_view rest = hashes == std::string_view::npos ? std::string_view{} : format.substr(hashes + width);

  const std::string digits = std::to_string(value);
  std::string field;
  if (digits.size() > width) {
    field = "%" + digits;  // the value does not fit: written in full, flagged
  } else {
    field = std::string(width - digits.size(), ' ') + digits;
  }

  const auto before = display_.changes;
  writeText(std::string(literal) + field + std::string(rest));
  endLine();
  if (display_.changes != before) tellHost();
}

// The cursor stands in column 81 after a character was written to column 80 of a row;
// the next character then goes to column 1 of the next row, so filling the last cell of
// the screen does not scroll it.
void Screen::writeText(std::string_view text) {
  const int rest = textColumns - cursorColumn_ + 1;
  if (cursorColumn_ != 1 && static_cast<long>(text.size()) > rest) endLine();
  for (const char c : text) {
    if (cursorColumn_ > textColumns) endLine();
    writeCharacter(static_cast<std::uint8_t>(c));
  }
}

void Screen::writeCharacter(std::uint8_t ch) {
  const std::size_t cell = static_cast<std::size_t>(cursorRow_ - 1) * textColumns + (cursorColumn_ - 1);
  // The same character again over its own glyph, with nothing drawn since: its pixels
  // would not change.
  const bool alreadyShown = display_.text[cell] == ch && glyphDrawnAt_[cell] == pixelDrawings_;
  display_.text[cell] = ch;
  if (!alreadyShown && showsPixels(display_)) {
    glyphDrawnAt_[cell] = pixelDrawings_;
    // The whole cell: glyph lit, the rest dark.
    const Font& font = fontForMode(display_.mode);
    const int left = (cursorColumn_ - 1) * font.width;
    const int top = (cursorRow_ - 1) * font.height;
    const int right = std::min(left + font.width, display_.width);
    const int bottom = std::min(top + font.height, display_.height);
    static_assert(sizeof(font.row(0, 0)) == 2, "a glyph row fits 16 pixels");
    const int count = right - left;
    const std::uint16_t* glyph = font.rows(ch);
    // Taken once: the stores below may alias any member, which would be read again.
    std::uint8_t* const pixels = display_.pixels.data();
    const auto stride = static_cast<std::size_t>(display_.width);
    const int shift = 16 - font.width;
    for (int y = top; y < bottom && count > 0; ++y) {
      // The row's first pixel in bit 15; its pixels go straight from the table to the
      // screen, eight at a time.
      const unsigned bits = (static_cast<unsigned>(glyph[y - top]) << shift) & 0xFFFFu;
      std::uint8_t* out = pixels + static_cast<std::size_t>(y) * stride + left;
      const std::uint8_t* high = bitPixels[bits >> 8].data();
      if (count >= 8) {
        std::memcpy(out, high, 8);
        const std::uint8_t* low = bitPixels[bits & 0xFFu].data();
        for (int x = 8; x < count; ++x) out[x] = low[x - 8];
      } else {
        for (int x = 0; x < count; ++x) out[x] = high[x];
      }
    }
  }
  ++display_.changes;
  ++cursorColumn_;
}

void Screen::endLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < textRows) {
    ++cursorRow_;
  } else {
    scrollText();
  }
}

void Screen::scrollText() {
  auto& text = display_.text;
  std::memmove(text.data(), text.data() + textColumns, static_cast<std::size_t>(textRows - 1) * textColumns);
  std::fill(text.end() - textColumns, text.end(), std::uint8_t{' '});  // as a cleared screen
  if (showsPixels(display_)) {
    const Font& font = fontForMode(display_.mode);
    const std::size_t rowBytes = static_cast<std::size_t>(display_.width);
    const int rows = textPixelRows(display_, font);
    const int kept = std::max(rows - font.height, 0);
    std::uint8_t* const pixels = drawPixels().pixels;
    std::memmove(pixels, pixels + font.height * rowBytes, kept * rowBytes);
    std::fill(pixels + kept * rowBytes, pixels + rows * rowBytes, std::uint8_t{0});
  }
  ++display_.changes;
}

}  // namespace zed
