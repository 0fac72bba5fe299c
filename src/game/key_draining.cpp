#include "game/key_draining.h"

#include "game/game_state.h"
#include "machine/screen.h"

namespace zed {

void emptyKeysUntilEscape(Screen& screen, GameState& game) {
  for (KeyCode key = screen.pollKey(); !key.empty(); key = screen.pollKey()) {
    if (key == keyEscape) {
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
