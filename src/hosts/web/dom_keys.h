#pragma once
// From a browser's key press to the game's keys. The page passes the `key` of a
// keydown event (which already tells the keypad's arrows from its digits by NumLock);
// named keys and typed characters then go through the same tables as in the window.
#include <string_view>
#include <vector>

#include "machine/keycode.h"

namespace zed {

// The keys one key press gives the game: one for a named key (an arrow, F1, ESC ...),
// the typed character's for a printable one, none for the rest (Shift, F11, media keys).
std::vector<KeyCode> keysForDomKey(std::string_view key);

}  // namespace zed
