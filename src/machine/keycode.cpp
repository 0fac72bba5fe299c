/*
 * Turns a key's name into the bytes of a key read, trying single characters first, then arrows,
 * other named keys and F1 to F10. Names match in upper case only, and an unknown one gives an
 * empty KeyCode.
 */
#include "machine/keycode.h"

#include <array>
#include <utility>

namespace zed {

KeyCode keyNamed(std::string_view name) {
  if (name.size() == 1 && name[0] >= 0x20 && name[0] <= 0x7e) return KeyCode(name);
  static const std::array<std::pair<std::string_view, unsigned char>, 4> arrows{
      {{"UP", keyNumberUp}, {"DOWN", keyNumberDown}, {"LEFT", keyNumberLeft}, {"RIGHT", keyNumberRight}}};
  for (const auto& [arrow, number] : arrows) {
    if (name == arrow) return extendedKey(number);
  }
  if (name == "ESC") return keyEscape;
  if (name == "ENTER") return "\r";
  if (name == "SPACE") return " ";
  if (name == "TAB") return "\t";
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (const char c : name.substr(1)) {
      if (c < '0' || c > '9') return {};
      number = number * 10 + (c - '0');
    }
    // F10 gives 59 + 10 - 1 = 68; the leading-zero test refuses F01, which would otherwise pass as
    // F1.
    if (name[1] != '0' && number >= 1 && number <= 10)
      return extendedKey(static_cast<unsigned char>(keyNumberF1 + number - 1));
  }
  return {};
}

}  // namespace zed
