#pragma once
// Letters the game's fonts lack, written as the nearest letters they have: Ł as L, ő as
// ö, ș as s, the typographic apostrophe as '. The fonts draw printable ASCII and the
// Latin-1 letters (machine/code_page.h); a name is shown as the class would write it by
// hand on a board without the letter.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zed::mappack {

// The nearest letters for one character (UTF-8), or nothing when there are none (a
// Greek or Cyrillic letter, a symbol): such a name is refused.
std::optional<std::string_view> nearestLetters(char32_t character);

// A name with every letter the fonts lack replaced. Each replaced character (as UTF-8)
// is counted in `replaced`; `unknown` is the first character with no nearest letter
// (0 when there is none), which leaves the name as it was.
struct NearestName {
  std::string name;
  std::map<std::string, int> replaced;
  char32_t unknown = 0;
};
NearestName withNearestLetters(std::string_view name);

// One character as UTF-8.
std::string utf8Character(char32_t character);

}  // namespace zed::mappack
