#include "shell/main_menu.h"

#include <string>
#include <string_view>

#include "game/program.h"
#include "machine/runtime_functions.h"
#include "shell/credits.h"
#include "shell/instructions.h"
#include "shell/screen_keys.h"
#include "shell/startup.h"

namespace zed {

namespace {

constexpr int dotLimit = 500;

// The credit with the region's name, centred on the frame's black interior (columns 25
// to 56).
void writeTitleCredit(Screen& screen, std::string_view region) {
  const std::string credit = std::string(titleCreditWords) + std::string(region);
  writeAt(screen, 9, 41 - static_cast<int>(credit.size()) / 2, credit);
}

void drawTitleScreen(Screen& screen, std::string_view region) {
  screen.setWindow(0, 0, 1000, 500, false);
  screen.clearScreen();
  // The inner box leaves a frame of the outer one.
  screen.fillBox({250, 425}, {750, 275}, 1);
  screen.fillBox({300, 400}, {700, 300}, 0);
  writeAt(screen, 7, 30, "  Z E D I V I D U D  ");
  writeTitleCredit(screen, region);
  writeAt(screen, 15, 30, "1. Plaatsenspel spelen");
  writeAt(screen, 16, 30, "2. Instrukties");
  writeAt(screen, 17, 30, "9. Einde programma");
  writeAt(screen, 20, 33, "MAAK UW KEUZE");
}

bool isChoice(const KeyCode& key) { return key == "1" || key == "2" || key == "9"; }

// One dot per poll, anywhere on the screen, until 500 are drawn; then only polling.
KeyCode awaitChoice(Screen& screen) {
  int dots = 0;
  emptyKeyBuffer(screen);
  for (;;) {
    if (dots < dotLimit) {
      const std::int16_t x = roundToInt(screen.randomUnit() * 1000.0f);
      const std::int16_t y = roundToInt(screen.randomUnit() * 500.0f);
      screen.setPixel({x, y});
      ++dots;
    }
    const KeyCode key = screen.pollKey();
    if (key.empty()) continue;
    if (isChoice(key)) return key;
    soundWrongKey(screen);
  }
}

}  // namespace

void showMainMenu(Program& program) {
  for (;;) {
    program.shown = Shown::title;
    drawTitleScreen(program.screen, program.map.regionName);
    const KeyCode key = awaitChoice(program.screen);
    if (key == "1") return;
    if (key == "9") endProgram(program);
    showInstructions(program);
  }
}

}  // namespace zed
