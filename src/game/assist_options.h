#pragma once
// The assists as text: the options of the window, the replay tool and the page
// (`time`, `steps`, `keys`), and the lines a recording's header keeps of them.
#include <string>
#include <string_view>
#include <vector>

#include "game/assists.h"

namespace zed {

// The assists' names, as options and header lines give them.
inline constexpr std::string_view assistNames[] = {"time", "steps", "keys"};

// Sets the assist `name` (one of assistNames) from `value`; returns what is wrong with
// the value (quoted), or "". Values:
//   time   150, 300, 1500 or off
//   steps  hold or tap
//   keys   none, wasd, keypad, four to seven characters (up, left, down, right, then
//          help, stop and the step key), or four to seven key names separated by commas
std::string setAssist(Assists& assists, std::string_view name, std::string_view value);

// What is wrong with the assists together, or "": with taps, SPACE switches the step
// unless the keys name a step key, so it may not stand for another key then.
std::string assistConflict(const Assists& assists);

// The value of each assist that is in force, as setAssist reads it back; "" for one
// that is not.
std::string assistValue(const Assists& assists, std::string_view name);

// "NAME VALUE" for each assist in force, in the order of assistNames: the lines of a
// recording's header (none without assists).
std::vector<std::string> assistLines(const Assists& assists);

// The assists of such lines; returns what is wrong ("" when all are known and good).
std::string readAssistLines(const std::vector<std::string>& lines, Assists& assists);

// The options' lines for a --help text, each "  --NAME VALUES  what it does".
std::string assistUsageText();

// The names of keys as options and header lines give them: a printable character
// (COMMA for ','), or SPACE, ENTER, TAB, F2..F10.
std::string assistKeyName(const KeyCode& key);

}  // namespace zed
