#pragma once
// What the menus and the instructions page share: texts at a cell, the emptied key
// buffer and the tone for a key that is no choice.
#include <string_view>

namespace zed {

class Screen;

inline constexpr int wrongKeyFrequency = 200;
inline constexpr double wrongKeyTicks = 2;

void writeAt(Screen& screen, int row, int column, std::string_view text);
// Polls until nothing waits, so keys typed before the screen stood never count.
void emptyKeyBuffer(Screen& screen);
void soundWrongKey(Screen& screen);

}  // namespace zed
