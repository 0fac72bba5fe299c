#include "shell/level_menu.h"

#include "game/program.h"
#include "machine/runtime_functions.h"
#include "shell/screen_keys.h"

namespace zed {

namespace {

constexpr int dotLimit = 500;

// Written over the title screen's choices; the blanks wipe the dots in their cells.
void drawLevelChoices(Screen& screen) {
  writeAt(screen, 15, 18, "1. Niveau 1      4. Niveau 4      7. Niveau 7");
  writeAt(screen, 16, 18, "2. Niveau 2      5. Niveau 5      8. Niveau 8");
  writeAt(screen, 17, 18, "3. Niveau 3      6. Niveau 6      9. Niveau 9");
  writeAt(screen, 18, 18, "                                  0. Niveau 10");
  writeAt(screen, 20, 33, "MAAK UW KEUZE     ");
}

// Only the ten one-character digit keys lie between "0" and "9" as texts: an extended
// key starts with character 0 and sorts first.
bool isDigit(const KeyCode& key) { return key >= "0" && key <= "9"; }

// The dots are spread around the origin of the title screen's window, so only those
// with x and y from 0 upward land on the screen, in its lower-left corner; the others
// count as attempts all the same.
KeyCode awaitLevelKey(Screen& screen) {
  int attempts = 0;
  emptyKeyBuffer(screen);
  for (;;) {
    if (attempts < dotLimit) {
      const std::int16_t x = roundToInt(screen.randomUnit() * 570.0f - 285.0f);
      const std::int16_t y = roundToInt(screen.randomUnit() * 172.0f - 86.0f);
      screen.setPixel({x, y});
      ++attempts;
    }
    const KeyCode key = screen.pollKey();
    if (key.empty()) continue;
    if (isDigit(key) || key == keyEscape) return key;
    soundWrongKey(screen);
  }
}

}  // namespace

void chooseLevel(Program& program) {
  program.shown = Shown::levels;
  drawLevelChoices(program.screen);
  const KeyCode key = awaitLevelKey(program.screen);
  if (key == "0") {
    program.game.level = 10;
  } else if (key == keyEscape) {
    program.game.escapeFlag = 1;
  } else {
    program.game.level = roundToInt(parseNumber(key));
  }
}

}  // namespace zed
