#pragma once
#include <cstdint>

#include "machine/keycode.h"
#include "mapdata/map_point.h"

namespace zed {

// The variables of a game. One instance lives for the whole run; `lastKey`,
// `lastKeyTime`, `lastTickTime`, `stepX` and `stepY` carry over from game to game.
struct GameState {
  std::int16_t level = 0;
  std::int16_t score = 0;
  std::int16_t timeLeft = 0;
  std::int16_t placeCount = 0;
  std::int16_t targetIndex = 0;
  MapPoint target{};
  MapPoint cursor{};
  std::int16_t stepX = 0;
  std::int16_t stepY = 0;
  KeyCode lastKey;
  float lastKeyTime = 0;  // the last arrow key, and the start of every timed wait
  float lastTickTime = 0;
  std::int16_t escapeFlag = 0;
  std::int16_t foundFlag = 0;
  std::int16_t tapStep = 5;  // with taps: what an arrow moves, kept from game to game
};

}  // namespace zed
