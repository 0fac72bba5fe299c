#include "game/outcomes.h"

#include <cmath>

#include "game/game_screen.h"
#include "game/key_draining.h"
#include "game/program.h"
#include "machine/runtime_functions.h"

namespace zed {

namespace {

constexpr int blinksPerSequence = 5;
constexpr double blinkToneTicks = 2;

}  // namespace

void timedWait(Program& program, double seconds) {
  Screen& screen = program.screen;
  GameState& game = program.game;
  game.lastKeyTime = screen.clockSeconds();
  // Absolute differences: a clock falling back to 0 at midnight ends the wait early.
  const auto over = [&game, seconds](float now) { return !(std::fabs(game.lastKeyTime - now) < seconds); };
  while (!over(screen.clockSeconds())) {
    // Until the clock reads the wait's end, the loop only reads the clock.
    screen.quietUntilClock(over);
  }
}

BlinkEnd blinkTarget(Program& program, BlinkTones tones, double litSeconds, double darkSeconds) {
  Screen& screen = program.screen;
  GameState& game = program.game;
  for (int blink = 0; blink < blinksPerSequence; ++blink) {
    // Keys typed during a blink are thrown away; an ESC among them ends the game.
    emptyKeysUntilEscape(screen, game, program.assists);
    if (game.escapeFlag == 1) return BlinkEnd::escaped;
    screen.playTone(tones.firstFrequency, blinkToneTicks);
    if (tones.secondFrequency != 0) screen.playTone(tones.secondFrequency, blinkToneTicks);
    toggleSprite(screen, program.discSprite, game.target);
    timedWait(program, litSeconds);
    toggleSprite(screen, program.discSprite, game.target);
    timedWait(program, darkSeconds);
  }
  return BlinkEnd::done;
}

BlinkEnd runHelp(Program& program) {
  GameState& game = program.game;
  game.score = roundToInt(game.score / 2.0);
  showScore(program.screen, game.score);
  return blinkTarget(program, {300, 0}, 0.2, 0.2);
}

BlinkEnd runFound(Program& program) {
  GameState& game = program.game;
  clearPrompt(program.screen);
  game.score = static_cast<std::int16_t>(game.score + game.level);
  showScore(program.screen, game.score);
  return blinkTarget(program, {300, 500}, 0.3, 0.3);
}

void showTimeUp(Program& program) {
  Screen& screen = program.screen;
  screen.playTone(150, 5);
  // The missed place lights up and stays lit until the title screen clears it.
  toggleSprite(screen, program.discSprite, program.game.target);
  timedWait(program, 0.5);
  screen.moveTextCursor(14, 27);
  screen.printText(" Tijd is om !!!! ");
  program.shown = Shown::timeUp;
  timedWait(program, 3);
  screen.moveTextCursor(23, 12);
  screen.printText("Druk op een toets");
  program.shown = Shown::anyKey;
  // Only a key typed after the prompt ends the screen.
  discardWaitingKeys(screen);
  while (screen.pollKey().empty()) {
  }
}

}  // namespace zed
