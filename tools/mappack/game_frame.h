#pragma once
// Where a region goes on the game's map: the built-in map's frame in map units, and the
// scale that puts projected metres into it.
#include <vector>

namespace zed::mappack {

struct UnitPoint {
  double x = 0;  // east, map units
  double y = 0;  // north, map units
};

struct MetrePoint {
  double east = 0;
  double north = 0;
};

// The box the built-in outline fills (x 335..720, y 5075..5355): a pack's region is
// scaled into it, centred, so that it stands where the country stands and every place
// lies well inside the cursor's range.
inline constexpr double frameLeft = 335, frameRight = 720, frameBottom = 5075, frameTop = 5355;

// A map unit of the built-in map is 0.01 degree on both axes, so east-west it is
// cos(52.15 degrees) as long as north-south: the country's middle latitude. A pack's
// region is drawn with the same proportions, so its shapes look as the country does.
inline constexpr double builtinLatitude = 52.15;
inline constexpr double metresPerHundredthDegree = 1111.95;  // on the mean sphere

// Projected metres (centred on the region) to map units.
struct FrameFit {
  double metresPerUnitNorth = 1;  // the scale
  double metresPerUnitEast = 1;   // the scale times cos(builtinLatitude)
  MetrePoint origin;              // the middle of the region's box, put on the frame's middle
  double centreX = (frameLeft + frameRight) / 2;
  double centreY = (frameBottom + frameTop) / 2;

  UnitPoint toUnits(MetrePoint p) const {
    return {centreX + (p.east - origin.east) / metresPerUnitEast,
            centreY + (p.north - origin.north) / metresPerUnitNorth};
  }
};

// The largest scale at which the region (its projected points, the middle of their box
// on the frame's middle) fits the frame and no point falls on the texts of the game
// screen (the title in the top left, the announcement box in the bottom right): first
// by moving the region within the frame, then smaller in steps.
FrameFit fitFrame(const std::vector<MetrePoint>& points);

// Whether a point lies on, or close to, a text of the game screen.
bool onScreenTexts(UnitPoint p);

}  // namespace zed::mappack
