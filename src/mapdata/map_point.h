#pragma once
#include "machine/world_point.h"

namespace zed {

// A map point: x = longitude east, y = latitude north, in map units (0.01 degree).
using MapPoint = Point;

}  // namespace zed
