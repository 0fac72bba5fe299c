/*
 * Prepares a game and picks its places; startGame comes first, as chooseNextPlace reads the
 * placeCount and target it sets.
 */
#pragma once
#include "mapdata/far_enough.h"

namespace zed {

struct Program;

void startGame(Program& program);
void chooseNextPlace(Program& program);

}  // namespace zed
