#pragma once
// Reading the display back: texts of the grid and lit pixels in rectangles.
#include <optional>
#include <string>

#include "machine/framebuffer.h"

namespace zed::testing {

// Pixel rectangle, edges included.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int area() const { return (right - left + 1) * (bottom - top + 1); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The characters of a row from a column on; cells never written read as blanks.
std::string textAt(const Framebuffer& display, int row, int column, int length);
// All 25 rows, joined with newlines, for messages of failed checks.
std::string gridDump(const Framebuffer& display);
bool gridIsBlank(const Framebuffer& display);

// The cells of a text in the 640x200 mode (8x8 pixels each).
PixelRect cellsOf(int row, int column, int length);
PixelRect wholeScreen(const Framebuffer& display);

int litPixels(const Framebuffer& display, PixelRect rect);
// The smallest rectangle holding every lit pixel within `rect`; none when all are dark.
std::optional<PixelRect> litExtent(const Framebuffer& display, PixelRect rect);
// A drawn box: every pixel of its four edges lit and every pixel just outside them dark.
bool isLoneBox(const Framebuffer& display, PixelRect box);

}  // namespace zed::testing
