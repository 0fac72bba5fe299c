/*
 * Reads the player's second set of keys as the arrows, F1 and ESC, and draws the panel fields that
 * the assists change. The search loop puts each polled key through assistedKey and asks isStepKey
 * only after arrows, F1, ESC and no key are ruled out. Both fold the typed key to lower case
 * before comparing it.
 */
#include "game/assisted_play.h"

#include "game/game_screen.h"
#include "game/program.h"
#include "machine/screen.h"

namespace zed {

namespace {

// The keys the places of the second set stand for, in the order of AssistKey.
const KeyCode& standsFor(int place) {
  static const KeyCode keys[] = {keyUp, keyLeft, keyDown, keyRight, keyF1, keyEscape};
  return keys[place];
}

// Caps Lock or Shift gives a letter's upper case; the set holds the lower case.
KeyCode folded(KeyCode key) {
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') key[0] = static_cast<char>(key[0] - 'A' + 'a');
  return key;
}

constexpr int stepPlace = static_cast<int>(AssistKey::step);

}  // namespace

KeyCode assistedKey(const Assists& assists, const KeyCode& key) {
  // An empty first place means there is no second set, so the other places are not looked at.
  if (key.empty() || assists.keys[0].empty()) return key;
  const KeyCode lower = folded(key);
  // Stops before the step key, which stands for no other key: standsFor has six entries, 0 to 5.
  for (int place = 0; place < stepPlace; ++place)
    if (!assists.keys[place].empty() && assists.keys[place] == lower) return standsFor(place);
  return key;
}

bool isStepKey(const Assists& assists, const KeyCode& key) {
  if (!assists.tapSteps || key.empty()) return false;
  const KeyCode& chosen = assists.keys[stepPlace];
  return chosen.empty() ? key == " " : folded(key) == chosen;
}

void showClock(Program& program, std::int16_t secondsLeft) {
  Screen& screen = program.screen;
  const std::int16_t length = program.assists.gameSeconds;
  if (length == 0) {
    screen.moveTextCursor(5, 67);
    screen.printText("Tijd  : uit");
  } else if (length > 999) {
    // Four digits, because the three of showTimeLeft hold at most 999.
    screen.moveTextCursor(5, 67);
    screen.printNumberField("Tijd  :####", secondsLeft);
  } else {
    showTimeLeft(screen, secondsLeft);
  }
}

void showTapStep(Program& program) {
  if (!program.assists.tapSteps) return;
  program.screen.moveTextCursor(11, 67);
  program.screen.printNumberField("Stap  :####", program.game.tapStep);
}

}  // namespace zed
