/*
 * Polls keys away until an empty one comes back; with the assists given, a key read as ESC ends
 * the polling early.
 */
#include "game/key_draining.h"

#include "game/assisted_play.h"
#include "game/game_state.h"
#include "machine/screen.h"

namespace zed {

void emptyKeysUntilEscape(Screen& screen, GameState& game, const Assists& assists) {
  for (KeyCode key = screen.pollKey(); !key.empty(); key = screen.pollKey()) {
    if (assistedKey(assists, key) == keyEscape) {
      game.escapeFlag = 1;
      return;
    }
  }
}

void discardWaitingKeys(Screen& screen) {
  while (!screen.pollKey().empty()) {
  }
}

}  // namespace zed
