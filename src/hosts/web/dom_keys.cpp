/*
 * Turns the `key` string of a browser's keydown event into the game's key codes. The table of
 * names is searched first; a string of exactly one UTF-8 character then goes to the typed-text
 * tables, and whatever is left gives an empty list.
 */
#include "hosts/web/dom_keys.h"

#include <optional>
#include <utility>

#include "hosts/common/keys/key_mapping.h"

namespace zed {

namespace {

// Names as browsers give them, the older spellings included.
constexpr std::pair<std::string_view, NamedKey> namedKeys[] = {
    {"ArrowUp", NamedKey::up},
    {"Up", NamedKey::up},
    {"ArrowDown", NamedKey::down},
    {"Down", NamedKey::down},
    {"ArrowLeft", NamedKey::left},
    {"Left", NamedKey::left},
    {"ArrowRight", NamedKey::right},
    {"Right", NamedKey::right},
    {"Home", NamedKey::home},
    {"End", NamedKey::end},
    {"PageUp", NamedKey::pageUp},
    {"PageDown", NamedKey::pageDown},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::del},
    {"Del", NamedKey::del},
    {"F1", NamedKey::f1},
    {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},
    {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},
    {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},
    {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},
    {"F10", NamedKey::f10},
    {"Escape", NamedKey::escape},
    {"Esc", NamedKey::escape},
    {"Enter", NamedKey::enter},
    {"Backspace", NamedKey::backspace},
    {"Tab", NamedKey::tab},
};

std::optional<NamedKey> namedKey(std::string_view key) {
  for (const auto& [name, named] : namedKeys)
    if (name == key) return named;
  return std::nullopt;
}

// One character: a name such as "Shift" or "F11" has more than one.
bool isOneCharacter(std::string_view utf8) {
  if (utf8.empty()) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  // The lead byte alone tells how long the character should be. "é" is the bytes C3 A9: lead 0xC3
  // gives 2, which is its size, so it counts as one character. "F11" has lead 0x46, which gives 1
  // against a size of 3, so it does not.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return utf8.size() == length;
}

}  // namespace

std::vector<KeyCode> keysForDomKey(std::string_view key) {
  if (const auto named = namedKey(key)) return {keyCodeFor(*named)};
  if (isOneCharacter(key)) return keysForText(key);
  return {};
}

}  // namespace zed
