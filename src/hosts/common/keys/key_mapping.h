#pragma once
// From key presses and typed text to KeyCodes, shared by the hosts: a host
// names the key it saw, this turns the name into the code the game reads.
#include <optional>
#include <string_view>
#include <vector>

#include "machine/code_page.h"
#include "machine/keycode.h"

namespace zed {

// Keys that do not arrive as typed text. Keypad keys are named by what they do with
// NumLock off; with NumLock on they type digits instead (see keypadKey).
enum class NamedKey {
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  escape,
  enter,
  backspace,
  tab,
};

KeyCode keyCodeFor(NamedKey key);

// The keypad key with this digit ('0'..'9') or '.', as a named key while NumLock is
// off. With NumLock on, or for keypad 5, the key types text and is not named.
std::optional<NamedKey> keypadKey(char label, bool numLock);

// The keys of a piece of typed text (UTF-8): printable ASCII as it is, Latin-1
// characters as their code page 437 byte where that code page has them; other
// characters and control characters give no key.
std::vector<KeyCode> keysForText(std::string_view utf8);

}  // namespace zed
