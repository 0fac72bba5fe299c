#pragma once
#include <cstdint>

namespace zed {

// A world point: the game passes whole numbers, mapped to pixels by the window in force.
struct Point {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(Point, Point) = default;
};

}  // namespace zed
