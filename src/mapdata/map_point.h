#pragma once
#include "platform/geometry.h"

namespace zed {

// A map point: x = longitude east, y = latitude north, in map units (0.01 degree).
using MapPoint = Point;

}  // namespace zed
