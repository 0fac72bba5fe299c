/*
 * Turns named keys, keypad labels and typed UTF-8 text into KeyCodes. keypadKey settles whether a
 * keypad press is a named key at all; its result can go on to keyCodeFor, while typed characters
 * go through keysForText.
 */
#include "hosts/common/keys/key_mapping.h"

#include <array>
#include <utility>

namespace zed {

KeyCode keyCodeFor(NamedKey key) {
  switch (key) {
    case NamedKey::up: return extendedKey(72);
    case NamedKey::down: return extendedKey(80);
    case NamedKey::left: return extendedKey(75);
    case NamedKey::right: return extendedKey(77);
    case NamedKey::home: return extendedKey(71);
    case NamedKey::end: return extendedKey(79);
    case NamedKey::pageUp: return extendedKey(73);
    case NamedKey::pageDown: return extendedKey(81);
    case NamedKey::insert: return extendedKey(82);
    case NamedKey::del: return extendedKey(83);
    case NamedKey::escape: return KeyCode(1, '\x1b');
    case NamedKey::enter: return KeyCode(1, '\r');
    case NamedKey::backspace: return KeyCode(1, '\b');
    case NamedKey::tab: return KeyCode(1, '\t');
    default: break;  // F1..F10
  }
  // This relies on f1 to f10 being consecutive enumerators: f3 lies 2 after f1 and so becomes
  // extendedKey(keyNumberF1 + 2).
  const int f = static_cast<int>(key) - static_cast<int>(NamedKey::f1);
  return extendedKey(static_cast<unsigned char>(keyNumberF1 + f));
}

std::optional<NamedKey> keypadKey(char label, bool numLock) {
  if (numLock) return std::nullopt;
  switch (label) {
    case '8': return NamedKey::up;
    case '2': return NamedKey::down;
    case '4': return NamedKey::left;
    case '6': return NamedKey::right;
    case '7': return NamedKey::home;
    case '1': return NamedKey::end;
    case '9': return NamedKey::pageUp;
    case '3': return NamedKey::pageDown;
    case '0': return NamedKey::insert;
    case '.': return NamedKey::del;
    default: return std::nullopt;
  }
}

std::vector<KeyCode> keysForText(std::string_view utf8) {
  std::vector<KeyCode> keys;
  // nextCharacter moves i past the character it reads, so the loop header advances nothing;
  // characters for which codePage437 gives no byte are left out and the rest close up.
  for (std::size_t i = 0; i < utf8.size();) {
    if (auto byte = codePage437(nextCharacter(utf8, i))) keys.push_back(KeyCode(1, static_cast<char>(*byte)));
  }
  return keys;
}

}  // namespace zed
