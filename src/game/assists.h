#pragma once
// The assists a player may choose for a game: a longer clock or none, taps instead of
// held keys, and a second set of keys. None is chosen by default, and then the game is
// exactly the original one.
#include <array>
#include <cstdint>

#include "machine/keycode.h"

namespace zed {

// The places of the second set of keys: each acts as the key it stands for.
enum class AssistKey { up, left, down, right, help, stop, step };
inline constexpr int assistKeyCount = 7;

struct Assists {
  // Seconds on the clock at the start of a game; 0: no clock, the game ends with ESC.
  std::int16_t gameSeconds = 150;
  // A tap of an arrow moves tapStep units (5, or 1 after the step key); nothing depends
  // on how fast keys follow each other.
  bool tapSteps = false;
  // The second set of keys, in the order of AssistKey; an empty one is not set.
  std::array<KeyCode, assistKeyCount> keys{};
};

inline constexpr std::int16_t standardGameSeconds = 150;

// True when nothing is changed from the original game.
bool noAssists(const Assists& assists);

}  // namespace zed
