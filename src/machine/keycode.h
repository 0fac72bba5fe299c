#pragma once
// What a key read returns: empty (no key waiting), one byte for an ordinary key,
// or byte 0 followed by the number of an extended key.
#include <string>
#include <string_view>

namespace zed {

using KeyCode = std::string;

inline KeyCode extendedKey(unsigned char number) { return KeyCode{'\0', static_cast<char>(number)}; }

// Extended key numbers.
inline constexpr unsigned char keyNumberF1 = 59;  // F2..F10 follow: 60..68
inline constexpr unsigned char keyNumberUp = 72;
inline constexpr unsigned char keyNumberLeft = 75;
inline constexpr unsigned char keyNumberRight = 77;
inline constexpr unsigned char keyNumberDown = 80;

inline const KeyCode keyUp = extendedKey(keyNumberUp);
inline const KeyCode keyDown = extendedKey(keyNumberDown);
inline const KeyCode keyLeft = extendedKey(keyNumberLeft);
inline const KeyCode keyRight = extendedKey(keyNumberRight);
inline const KeyCode keyF1 = extendedKey(keyNumberF1);
inline const KeyCode keyEscape = KeyCode(1, '\x1b');

// The KeyCode of a key named as the replay scripts name them: a single printable
// character, or ESC, UP, DOWN, LEFT, RIGHT, F1..F10, ENTER, SPACE, TAB.
// Returns empty for a name that is none of these.
KeyCode keyNamed(std::string_view name);

}  // namespace zed
