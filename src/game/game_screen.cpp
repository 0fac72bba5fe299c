#include "game/game_screen.h"

#include "game/program.h"
#include "machine/runtime_functions.h"
#include "machine/screen.h"
#include "mapdata/border_outline.h"

namespace zed {

namespace {

constexpr int promptRow = 20, promptColumn = 62;
constexpr std::string_view prompt = "Wijs aan:";
constexpr int nameRow = 22, nameAreaColumn = 54, nameAreaWidth = 25, nameCentreColumn = 66;
constexpr int spriteHalf = 5;  // the sprites cover 5 map units on each side of a point

}  // namespace

void drawGameScreen(Program& program, std::int16_t level) {
  Screen& screen = program.screen;
  screen.setWindow(gameWindowLeft, gameWindowTop, gameWindowRight, gameWindowBottom, false);
  screen.clearScreen();
  drawBorderOutline(screen, program.map.outline);
  screen.moveTextCursor(5, 4);
  screen.printText("Z E D I V I D U D");
  screen.moveTextCursor(8, 4);
  screen.printNumberField("Niveau: ##", level);
  // The announcement box: rows 19 to 23, columns 52 to 78 lie inside it.
  screen.drawBox({680, 5075}, {920, 5145}, 1);
}

void showTimeLeft(Screen& screen, std::int16_t secondsLeft) {
  screen.moveTextCursor(5, 67);
  screen.printNumberField("Tijd  : ###", secondsLeft);
}

void showScore(Screen& screen, std::int16_t score) {
  screen.moveTextCursor(8, 67);
  screen.printNumberField("Score :####", score);
}

// The blanks wipe the previous name, wherever its length put it, before the new one
// is centred on column 66.
void announcePlace(Screen& screen, std::string_view name) {
  screen.moveTextCursor(promptRow, promptColumn);
  screen.printText(prompt);
  screen.moveTextCursor(nameRow, nameAreaColumn);
  screen.printText(blanks(nameAreaWidth));
  screen.moveTextCursor(nameRow, nameCentreColumn - static_cast<int>(name.size()) / 2);
  screen.printText(name);
}

void clearPrompt(Screen& screen) {
  screen.moveTextCursor(promptRow, promptColumn);
  screen.printText(blanks(static_cast<int>(prompt.size())));
}

// Under the plain-variant window the sprite's anchor is its bottom-left pixel.
void toggleSprite(Screen& screen, const Sprite& sprite, MapPoint point) {
  const MapPoint anchor{static_cast<std::int16_t>(point.x - spriteHalf),
                        static_cast<std::int16_t>(point.y - spriteHalf)};
  screen.xorSprite(anchor, sprite);
}

}  // namespace zed
