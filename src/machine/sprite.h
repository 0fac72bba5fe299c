#pragma once
#include <cstdint>
#include <vector>

namespace zed {

// A captured pixel image in screen orientation (row 0 at the top).
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, 0 or 1
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace zed
