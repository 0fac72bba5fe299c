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
WorldWindow makeWorldWindow(double x1, double y1, double x2, double y2, bool screenVariant, int lastX, int lastY);

// A pixel coordinate. Mapped points lie within 2^30 of pixel 0; 64 bits keep the
// arithmetic of lines and circles between such points from overflowing, wherever long
// has only 32.
using PixelCoord = std::int64_t;

// Nearest pixel of a world coordinate: the difference to the window's edge (exact for
// whole-number coordinates) times the scale, the product rounded once to a 64-bit
// significand as the x87 extended format holds it, then to the nearest integer with ties
// to even. Integer arithmetic only, so every platform gives the same pixel. Results are
// held within 2^30 of 0; NaN gives 0.
PixelCoord mapX(const WorldWindow& w, double x);
PixelCoord mapY(const WorldWindow& w, double y);

}  // namespace zed
