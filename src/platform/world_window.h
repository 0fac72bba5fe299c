#pragma once
#include <cstdint>

namespace zed {

// The mapping from world coordinates to pixels: corners sorted so that x1 < x2 and
// y1 < y2, scales in double precision, y upward (plain) or downward (screen variant).
struct WorldWindow {
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  bool screenVariant = false;
  double sx = 1, sy = 1;  // W / (x2 - x1), H / (y2 - y1)
};

// The window for these corners (any order) on a screen with last pixel W, H.
WorldWindow makeWorldWindow(double x1, double y1, double x2, double y2, bool screenVariant, int lastX,
                            int lastY);

// A pixel coordinate. Mapped points lie within 2^30 of the screen; 64 bits keep the
// arithmetic of lines and circles between such points from overflowing, wherever long
// has only 32.
using PixelCoord = std::int64_t;

// Nearest pixel of a world coordinate: the exact difference times the scale, the
// product taken with a 64-bit significand, rounded to nearest with ties to even.
PixelCoord mapX(const WorldWindow& w, double x);
PixelCoord mapY(const WorldWindow& w, double y);

}  // namespace zed
