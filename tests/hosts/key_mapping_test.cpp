/*
 * Checks how key presses become the game's key codes. Named keys go through keyCodeFor; a keypad
 * label goes through keypadKey, whose result is again a named key or nothing; typed UTF-8 text
 * goes through keysForText, one key for each character the code page holds. The last test walks
 * codePage437 over the upper Latin-1 range.
 */
#include <gtest/gtest.h>

#include "hosts/common/keys/key_mapping.h"

namespace zed {
namespace {

TEST(KeyMapping, NamedKeysGiveTheirCodes) {
  struct Case {
    NamedKey key;
    KeyCode code;
  };
  const Case cases[] = {
      {NamedKey::up, keyUp},
      {NamedKey::down, keyDown},
      {NamedKey::left, keyLeft},
      {NamedKey::right, keyRight},
      {NamedKey::home, extendedKey(71)},
      {NamedKey::end, extendedKey(79)},
      {NamedKey::pageUp, extendedKey(73)},
      {NamedKey::pageDown, extendedKey(81)},
      {NamedKey::insert, extendedKey(82)},
      {NamedKey::del, extendedKey(83)},
      {NamedKey::f1, keyF1},
      {NamedKey::f2, extendedKey(60)},
      {NamedKey::f10, extendedKey(68)},
      {NamedKey::escape, keyEscape},
      {NamedKey::enter, "\r"},
      {NamedKey::backspace, "\b"},
      {NamedKey::tab, "\t"},
  };
  // The enum class has no stream output of its own, so a failure shows its number.
  for (const Case& c : cases) EXPECT_EQ(keyCodeFor(c.key), c.code) << static_cast<int>(c.key);
}

TEST(KeyMapping, KeypadMovesWithNumLockOffAndTypesWithItOn) {
  EXPECT_EQ(keypadKey('8', false), NamedKey::up);
  EXPECT_EQ(keypadKey('2', false), NamedKey::down);
  EXPECT_EQ(keypadKey('4', false), NamedKey::left);
  EXPECT_EQ(keypadKey('6', false), NamedKey::right);
  EXPECT_EQ(keypadKey('7', false), NamedKey::home);
  EXPECT_EQ(keypadKey('1', false), NamedKey::end);
  EXPECT_EQ(keypadKey('9', false), NamedKey::pageUp);
  EXPECT_EQ(keypadKey('3', false), NamedKey::pageDown);
  EXPECT_EQ(keypadKey('0', false), NamedKey::insert);
  EXPECT_EQ(keypadKey('.', false), NamedKey::del);
  // The 5 has no movement, so it gives no named key in either Num Lock state.
  EXPECT_EQ(keypadKey('5', false), std::nullopt);
  for (char label : std::string_view("0123456789.")) EXPECT_EQ(keypadKey(label, true), std::nullopt) << label;
}

TEST(KeyMapping, TypedTextBecomesCodePage437Keys) {
  struct Case {
    std::string_view utf8;
    std::vector<KeyCode> keys;
  };
  // A character without a key is skipped whole and the text after it still counts: the four-byte
  // one gives nothing, its x gives a key. The "b" after \x80 is a separate literal because b is a
  // hex digit and would otherwise join the escape.
  const Case cases[] = {
      {"1", {"1"}},
      {"a Z~", {"a", " ", "Z", "~"}},
      {"\xC3\xB3", {"\xA2"}},                                  // ó
      {"\xC3\xA9\xC3\xAB\xC3\xBC", {"\x82", "\x89", "\x81"}},  // é ë ü
      {"\xC3\x84\xC3\x9F\xC3\xBF", {"\x8E", "\xE1", "\x98"}},  // Ä ß ÿ
      {"\xC3\x80", {}},                                        // À: not in the code page
      {"\xE2\x82\xAC", {}},                                    // the euro sign
      {"\xF0\x9F\x98\x80x", {"x"}},                            // a four-byte character, then x
      {"\x7F\x1B\t", {}},                                      // control characters are no text
      {"\xC3", {}},                                            // cut short
      {"\x80"
       "b",
       {"b"}},  // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(keysForText(c.utf8), c.keys) << c.utf8;
}

TEST(KeyMapping, EveryLatin1CharacterMapsToADistinctHighByte) {
  std::vector<int> seen(256, 0);
  // Characters the code page lacks give no byte and are passed over.
  for (char32_t c = 0xA0; c <= 0xFF; ++c)
    if (auto byte = codePage437(c)) {
      EXPECT_GE(*byte, 0x80) << static_cast<int>(c);
      // The count is read before it is raised: 0 at the first use of a byte, 1 at a second, which
      // fails.
      EXPECT_EQ(seen[*byte]++, 0) << "byte used twice: " << static_cast<int>(*byte);
    }
}

}  // namespace
}  // namespace zed
