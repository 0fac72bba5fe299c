#pragma once
// The software framebuffer and text grid that every host shows.
#include <array>
#include <cstdint>
#include <vector>

namespace zed {

inline constexpr int textRows = 25;
inline constexpr int textColumns = 80;

struct Framebuffer {
  int mode = 0;   // 0 text, 2 (640x200) or 3 (720x348)
  int width = 0;  // pixel size of a graphics mode; 0 in mode 0
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, row-major, 0 dark, 1 lit
  // The character last written to each cell since the last clear or mode switch.
  std::array<std::uint8_t, textRows * textColumns> text{};
  int textForeground = 7;  // mode 0 only
  int textBackground = 0;
  std::uint64_t changes = 0;  // bumped on every change, so a host knows when to redraw

  std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t charAt(int row, int column) const {  // 1-based
    return text[static_cast<std::size_t>(row - 1) * textColumns + (column - 1)];
  }
};

// The pixel size of a mode: 640x200 for 2, 720x348 for 3, 0x0 for 0.
struct ModeSize {
  int width;
  int height;
};
ModeSize modeSize(int mode);

}  // namespace zed
