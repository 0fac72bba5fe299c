#include "game/target_selection.h"

#include "game/assisted_play.h"
#include "game/game_screen.h"
#include "game/key_draining.h"
#include "game/program.h"
#include "machine/runtime_functions.h"

namespace zed {

namespace {

// A Gazetteer index from 1 to placeCount, every one equally likely.
int drawPlaceIndex(Screen& screen, std::int16_t placeCount) {
  const float r = screen.randomUnit();
  return static_cast<int>(floorReal(r * static_cast<float>(placeCount))) + 1;
}

}  // namespace

void startGame(Program& program) {
  GameState& game = program.game;
  game.score = 0;
  // 150 unless an assist chose another length; 0 when there is no clock.
  game.timeLeft = program.assists.gameSeconds;
  showClock(program, game.timeLeft);
  showScore(program.screen, game.score);
  showTapStep(program);
  game.placeCount = levelPlaceCount(program.map.levels, game.level);
  game.target = startPoint;
}

void chooseNextPlace(Program& program) {
  Screen& screen = program.screen;
  GameState& game = program.game;
  const Gazetteer& places = program.map.places;

  // The cross will next appear on the place just found (or on the start point).
  game.cursor = game.target;

  int index = drawPlaceIndex(screen, game.placeCount);
  while (!farEnough(places.point(index), game.target)) index = drawPlaceIndex(screen, game.placeCount);

  game.targetIndex = static_cast<std::int16_t>(index);
  program.shown = Shown::game;
  announcePlace(screen, places.name[index]);
  game.target = places.point(index);

  screen.playTone(500, 2);
  screen.playTone(700, 2);
  screen.playTone(500, 2);
  game.foundFlag = 0;

  // Keys typed before the new place was named do not count; lastKey stays as it was.
  emptyKeysUntilEscape(screen, game, program.assists);
}

}  // namespace zed
