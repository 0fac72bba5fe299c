#include "world_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "errors.h"

namespace zed {

namespace {

// Far beyond any screen, yet small enough that pixel arithmetic never overflows.
constexpr long double pixelLimit = 1L << 30;

// The difference is exact in extended precision for every coordinate the game passes;
// the product keeps a 64-bit significand, and only the final rounding (nearest, ties
// to even) happens once, so a product just below one half never rounds up.
PixelCoord nearestPixel(double value, double origin, double scale) {
  const long double product = (static_cast<long double>(value) - static_cast<long double>(origin)) *
                              static_cast<long double>(scale);
  if (std::isnan(product)) return 0;
  const long double clamped = std::clamp(product, -pixelLimit, pixelLimit);
  const long double below = std::floor(clamped);
  const long double fraction = clamped - below;
  auto result = static_cast<PixelCoord>(below);
  if (fraction > 0.5L || (fraction == 0.5L && (result % 2) != 0)) ++result;
  return result;
}

}  // namespace

WorldWindow makeWorldWindow(double x1, double y1, double x2, double y2, bool screenVariant, int lastX,
                            int lastY) {
  if (!(x1 < x2 || x2 < x1) || !(y1 < y2 || y2 < y1)) throw ScreenError{};  // also refuses NaN corners
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  WorldWindow w;
  w.x1 = x1;
  w.y1 = y1;
  w.x2 = x2;
  w.y2 = y2;
  w.screenVariant = screenVariant;
  w.sx = lastX / (x2 - x1);
  w.sy = lastY / (y2 - y1);
  return w;
}

PixelCoord mapX(const WorldWindow& w, double x) { return nearestPixel(x, w.x1, w.sx); }

PixelCoord mapY(const WorldWindow& w, double y) {
  // Plain variant: y grows upward, so the top edge is y2.
  if (w.screenVariant) return nearestPixel(y, w.y1, w.sy);
  return nearestPixel(w.y2, y, w.sy);
}

}  // namespace zed
