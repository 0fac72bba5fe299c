#pragma once
#include "mapdata/map_point.h"

namespace zed {

struct Program;

// Stands in for the previous target when a game starts.
inline constexpr MapPoint startPoint{440, 5300};

void startGame(Program& program);
void chooseNextPlace(Program& program);

}  // namespace zed
