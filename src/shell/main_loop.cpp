/*
 * Runs the program from start-up through repeated passes of menu, level choice, game and time-up
 * screen. The loop has no exit of its own: a ProgramEnd exception carries the exit status out to
 * runProgram.
 */
#include "game/game_screen.h"
#include "game/outcomes.h"
#include "game/program.h"
#include "game/search_loop.h"
#include "machine/errors.h"
#include "shell/instructions.h"
#include "shell/level_menu.h"
#include "shell/main_menu.h"
#include "shell/startup.h"

namespace zed {

// Any ESC (level menu or game) skips the rest of a pass; only this loop clears it.
void runMainLoop(Program& program) {
  GameState& game = program.game;
  for (;;) {
    game.escapeFlag = 0;
    showMainMenu(program);
    chooseLevel(program);
    if (game.escapeFlag == 0) drawGameScreen(program, game.level);
    if (game.escapeFlag == 0) {
      playGame(program);
      // Reached after an ESC during the game too, and before the time-up screen is shown.
      if (program.hooks.gameEnded) program.hooks.gameEnded(program);
    }
    if (game.escapeFlag == 0) showTimeUp(program);
  }
}

void endProgram(Program& program) {
  Screen& screen = program.screen;
  screen.setMode(0);
  screen.setTextColours(7, 0);
  screen.clearScreen();
  screen.terminate();
}

int runProgram(Program& program) {
  try {
    startUp(program);
    showLoadingScreen(program);
    runMainLoop(program);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace zed
