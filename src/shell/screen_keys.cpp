/*
 * Places text by setting the cursor before printing, and drains waiting keys until a poll comes
 * back empty.
 */
#include "shell/screen_keys.h"

#include "machine/screen.h"

namespace zed {

void writeAt(Screen& screen, int row, int column, std::string_view text) {
  screen.moveTextCursor(row, column);
  screen.printText(text);
}

void emptyKeyBuffer(Screen& screen) {
  while (!screen.pollKey().empty()) {
  }
}

void soundWrongKey(Screen& screen) { screen.playTone(wrongKeyFrequency, wrongKeyTicks); }

}  // namespace zed
