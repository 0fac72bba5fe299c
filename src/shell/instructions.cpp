#include "shell/instructions.h"

#include <array>
#include <string>
#include <string_view>

#include "game/program.h"
#include "machine/code_page.h"
#include "shell/credits.h"
#include "shell/screen_keys.h"

namespace zed {

namespace {

struct PlacedText {
  int row;
  int column;
  std::string_view text;
};

// No line reaches column 80, and none is ended, so nothing wraps or scrolls. The
// region's name stands in the header and on row 7 (a name of at most 17 characters ends
// by column 66 there).
constexpr std::array<PlacedText, 15> page = {{
    {1, 67, instructionsCredit},
    {4, 34, "INSTRUKTIES"},
    {6, 6, "De bedoeling van dit spel is, dat U in een tijd van 150 seconden zo veel"},
    {9, 6, "Rechtsonder op het scherm wordt de aan te wijzen plaats genoemd."},
    {10, 6, "Beweeg het kruisje op het scherm met behulp van de pijltjestoetsen zo"},
    {11, 6, "snel mogelijk naar de juiste plaats op de kaart."},
    {12, 6, "Zodra U dicht genoeg bij de juiste plaats bent, licht de gezochte plaats"},
    {13, 6, "op, en kunt U de volgende plaats gaan opzoeken."},
    {15, 6, "Als U een plaats niet kunt vinden, kunt U met de toets F1 de hulp van de"},
    {16, 6, "computer inroepen. Uw score wordt dan echter gehalveerd."},
    {18, 6, "Er kan gespeeld worden op tien verschillende moeilijkheidsniveau's."},
    {19, 6, "U verdient per gevonden plaats net zo veel punten, als het niveau waarop"},
    {20, 6, "U speelt."},
    {22, 6, "Het spel kan tussentijds gestopt worden met de ESCAPE-toets."},
    {25, 3, "Druk op ESCAPE"},
}};

}  // namespace

void showInstructions(Program& program) {
  Screen& screen = program.screen;
  program.shown = Shown::instructions;
  // One world unit per pixel in the 640x200 mode, origin at the centre, y downward.
  screen.setWindow(-320, -100, 319, 99, true);
  screen.clearScreen();
  screen.fillBox({-315, -87}, {315, -87}, 1);
  screen.fillBox({-315, 87}, {315, 87}, 1);
  const std::string& region = program.map.regionName;
  writeAt(screen, 1, 3, upperCaseName(region));
  for (const PlacedText& line : page) {
    writeAt(screen, line.row, line.column, line.text);
    if (line.row == 6) writeAt(screen, 7, 6, "mogelijk plaatsen op de kaart van " + region + " aanwijst.");
  }

  emptyKeyBuffer(screen);
  for (;;) {
    const KeyCode key = screen.pollKey();
    if (key == keyEscape) return;
    if (!key.empty()) soundWrongKey(screen);
  }
}

}  // namespace zed
