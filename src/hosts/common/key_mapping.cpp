/*
 * Turns host input into the key codes the program polls. Named keys map directly, keypad labels
 * first become named keys, and text is decoded from UTF-8 and looked up in code page 437.
 * Characters without a byte there yield no key, so the result can be shorter than the text.
 */
#include "hosts/common/key_mapping.h"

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
  // Relies on F1 to F10 being consecutive in NamedKey: F3 gives f = 2 and so keyNumberF1 + 2. A
  // new named key needs a case of its own above, or it would be counted from F1 here.
  const int f = static_cast<int>(key) - static_cast<int>(NamedKey::f1);
  return extendedKey(static_cast<unsigned char>(keyNumberF1 + f));
}

std::optional<NamedKey> keypadKey(char label, bool numLock) {
  // With Num Lock on the pad types its labels, so there is no named key to give.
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

namespace {

// Latin-1 characters (U+00A0..U+00FF) that code page 437 holds, with their byte there.
constexpr std::array<std::pair<char32_t, unsigned char>, 53> latin1InCodePage437{{
    {0xA0, 0xFF}, {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xAA, 0xA6},
    {0xAB, 0xAE}, {0xAC, 0xAA}, {0xB0, 0xF8}, {0xB1, 0xF1}, {0xB2, 0xFD}, {0xB5, 0xE6},
    {0xB7, 0xFA}, {0xBA, 0xA7}, {0xBB, 0xAF}, {0xBC, 0xAC}, {0xBD, 0xAB}, {0xBF, 0xA8},
    {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC6, 0x92}, {0xC7, 0x80}, {0xC9, 0x90}, {0xD1, 0xA5},
    {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE0, 0x85}, {0xE1, 0xA0}, {0xE2, 0x83},
    {0xE4, 0x84}, {0xE5, 0x86}, {0xE6, 0x91}, {0xE7, 0x87}, {0xE8, 0x8A}, {0xE9, 0x82},
    {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D}, {0xED, 0xA1}, {0xEE, 0x8C}, {0xEF, 0x8B},
    {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF7, 0xF6},
    {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81}, {0xFF, 0x98},
}};

// Decodes one UTF-8 character at text[i], advancing i; U+FFFD for a malformed one.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
  // Unsigned, since a plain char may be negative from 0x80 up and would spoil the comparisons.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // The lead byte is consumed even when it is malformed, so a caller's loop always moves on.
  const unsigned char lead = byte(i++);
  int more = 0;
  char32_t c = 0;
  if (lead < 0x80) return lead;
  // The high bits of the lead tell how many bytes follow, the rest start the value. For 0xC3 0xA9,
  // one byte follows and c starts at 3; then 3 * 64 + 0x29 gives 0xE9, which the table turns into
  // 0x82.
  if ((lead & 0xE0) == 0xC0) more = 1, c = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) more = 2, c = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) more = 3, c = lead & 0x07;
  else return 0xFFFD;
  for (; more > 0; --more) {
    // The byte that breaks the sequence is not consumed but read as the next lead: 0xC3 followed
    // by 'A' gives U+FFFD and then 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  return c;
}

}  // namespace

std::optional<unsigned char> codePage437(char32_t character) {
  // Control characters and 0x7F fall through to the table, which lacks them, so a newline in a
  // text gives no key.
  if (character >= 0x20 && character < 0x7F) return static_cast<unsigned char>(character);
  for (auto [latin1, byte] : latin1InCodePage437)
    if (latin1 == character) return byte;
  return std::nullopt;
}

std::vector<KeyCode> keysForText(std::string_view utf8) {
  std::vector<KeyCode> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    // U+FFFD is not in the table either, so malformed input reported that way is dropped and the
    // text after it still counts.
    if (auto byte = codePage437(nextCharacter(utf8, i))) keys.push_back(KeyCode(1, static_cast<char>(*byte)));
  }
  return keys;
}

}  // namespace zed
