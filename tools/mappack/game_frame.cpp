#include "mappack/game_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zed::mappack {

namespace {

// The texts of the game screen in map units of its window, with a margin of 2 units:
// the title and the level (x below 440, y above 5280) and the announcement box (x
// above 676, y below 5150).
constexpr double titleRight = 442, titleBottom = 5278;
constexpr double boxLeft = 674, boxTop = 5152;

// Each step makes the region this much smaller; a region that is still under a text
// after the last (a frame filled to its corners) keeps its full size.
constexpr double shrinkStep = 0.97;
constexpr int shrinkSteps = 30;
// Moves off the middle are tried in this many steps to each side.
constexpr int shiftSteps = 4;

}  // namespace

bool onScreenTexts(UnitPoint p) { return (p.x < titleRight && p.y > titleBottom) || (p.x > boxLeft && p.y < boxTop); }

FrameFit fitFrame(const std::vector<MetrePoint>& points) {
  FrameFit fit;
  if (points.empty()) return fit;
  double west = points[0].east, east = west, south = points[0].north, north = south;
  for (const MetrePoint& p : points) {
    west = std::min(west, p.east), east = std::max(east, p.east);
    south = std::min(south, p.north), north = std::max(north, p.north);
  }
  fit.origin = {(west + east) / 2, (south + north) / 2};
  const double eastFactor = std::cos(builtinLatitude * std::numbers::pi / 180);
  // Metres per map unit north; a region of one point still gets a scale.
  const double scale = std::max(
      {(east - west) / ((frameRight - frameLeft) * eastFactor), (north - south) / (frameTop - frameBottom), 1e-6});
  const auto at = [&](int step) {
    FrameFit scaled = fit;
    scaled.metresPerUnitNorth = scale / std::pow(shrinkStep, step);
    scaled.metresPerUnitEast = scaled.metresPerUnitNorth * eastFactor;
    return scaled;
  };
  const auto clear = [&](const FrameFit& f) {
    return std::none_of(points.begin(), points.end(),
                        [&](const MetrePoint& p) { return onScreenTexts(f.toUnits(p)); });
  };
  for (int step = 0; step <= shrinkSteps; ++step) {
    FrameFit scaled = at(step);
    // Within the room the frame leaves, the region may move off the middle: the
    // smallest move that clears the texts wins.
    const double roomX = std::max(0.0, (frameRight - frameLeft) - (east - west) / scaled.metresPerUnitEast) / 2;
    const double roomY = std::max(0.0, (frameTop - frameBottom) - (north - south) / scaled.metresPerUnitNorth) / 2;
    std::vector<std::pair<double, double>> moves;
    for (int i = -shiftSteps; i <= shiftSteps; ++i) {
      for (int j = -shiftSteps; j <= shiftSteps; ++j)
        moves.push_back({roomX * i / shiftSteps, roomY * j / shiftSteps});
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](auto a, auto b) { return std::hypot(a.first, a.second) < std::hypot(b.first, b.second); });
    const double middleX = scaled.centreX, middleY = scaled.centreY;
    for (const auto& [dx, dy] : moves) {
      scaled.centreX = middleX + dx, scaled.centreY = middleY + dy;
      if (clear(scaled)) return scaled;
    }
  }
  return at(0);
}

}  // namespace zed::mappack
