/*
 * Reads a framebuffer for the tests, either as characters of the text grid or as lit pixels. Text
 * rows and columns count from 1, pixels from 0, and a PixelRect includes all four of its edges;
 * cellsOf turns the first kind of position into the second. The box check rests on differences
 * between pixel counts.
 */
#include "support/display_probe.h"

#include <algorithm>

namespace zed::testing {

std::string textAt(const Framebuffer& display, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    const auto ch = display.charAt(row, c);
    // A cell holding 0 reads as a space, so untouched and blanked cells compare equal.
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return text;
}

std::string gridDump(const Framebuffer& display) {
  std::string dump;
  for (int row = 1; row <= textRows; ++row) dump += textAt(display, row, 1, textColumns) + "\n";
  return dump;
}

bool gridIsBlank(const Framebuffer& display) {
  return std::all_of(display.text.begin(), display.text.end(), [](auto ch) { return ch == 0 || ch == ' '; });
}

PixelRect cellsOf(int row, int column, int length) {
  // Cells are 8 x 8 pixels: row 4, column 11, length 9 gives left 80, top 24, right 151, bottom
  // 31.
  return {8 * (column - 1), 8 * (row - 1), 8 * (column - 1 + length) - 1, 8 * row - 1};
}

PixelRect wholeScreen(const Framebuffer& display) { return {0, 0, display.width - 1, display.height - 1}; }

namespace {

bool onScreen(const Framebuffer& d, int x, int y) { return x >= 0 && y >= 0 && x < d.width && y < d.height; }

}  // namespace

int litPixels(const Framebuffer& display, PixelRect rect) {
  int lit = 0;
  // Pixels off the screen count as dark and are never read, so a rectangle may reach past the
  // edges.
  for (int y = rect.top; y <= rect.bottom; ++y)
    for (int x = rect.left; x <= rect.right; ++x) lit += onScreen(display, x, y) && display.pixel(x, y) != 0;
  return lit;
}

std::optional<PixelRect> litExtent(const Framebuffer& display, PixelRect rect) {
  std::optional<PixelRect> extent;
  for (int y = rect.top; y <= rect.bottom; ++y)
    for (int x = rect.left; x <= rect.right; ++x) {
      if (!onScreen(display, x, y) || display.pixel(x, y) == 0) continue;
      // The first lit pixel starts the extent as a single point; with none lit the result stays
      // empty.
      if (!extent) extent = PixelRect{x, y, x, y};
      extent->left = std::min(extent->left, x);
      extent->right = std::max(extent->right, x);
      extent->top = std::min(extent->top, y);
      extent->bottom = std::max(extent->bottom, y);
    }
  return extent;
}

bool isLoneBox(const Framebuffer& display, PixelRect box) {
  const PixelRect inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  const PixelRect outer{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  const int edges = box.area() - inner.area();
  const int ring = outer.area() - box.area();
  // Subtracting the inner count leaves just the one-pixel outline, so whatever is drawn inside the
  // box does not matter.
  const int edgesLit = litPixels(display, box) - litPixels(display, inner);
  const int ringLit = litPixels(display, outer) - litPixels(display, box);
  return edgesLit == edges && ringLit == 0 && ring > 0;
}

}  // namespace zed::testing
