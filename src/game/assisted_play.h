#pragma once
// What the assists change in a game: the second set of keys read as the keys they stand
// for, the step key of taps, and the panel's clock and step fields.
#include <cstdint>

#include "game/assists.h"
#include "machine/keycode.h"

namespace zed {

class Screen;
struct Program;

// The key as the game takes it: a key of the second set as the arrow, F1 or ESC it
// stands for; any other key as it is.
KeyCode assistedKey(const Assists& assists, const KeyCode& key);

// With taps: the key that switches the step between 5 and 1 (the set's step key, else
// SPACE).
bool isStepKey(const Assists& assists, const KeyCode& key);

// The time field for the clock chosen: "Tijd  : uit" without a clock, four digits for a
// clock past 999 seconds, else the original field.
void showClock(Program& program, std::int16_t secondsLeft);

// With taps, the step a tap moves, below the score ("Stap  :   5"); nothing otherwise.
void showTapStep(Program& program);

}  // namespace zed
