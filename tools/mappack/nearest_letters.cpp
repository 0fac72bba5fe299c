/*
 * Rewrites a UTF-8 name so that characters isNameCharacter refuses become the nearest letters from
 * a fixed table. withNearestLetters walks the name one character at a time, asks nearestLetters
 * for each refused one, and counts every replacement under the character it replaced. The outcome
 * is all or nothing: a single character without an entry gives back the original name, with that
 * character in `unknown`. The functions keep no state between calls; the table is constant and
 * must stay sorted, because it is searched by halves.
 */
#include "mappack/nearest_letters.h"

#include <algorithm>
#include <iterator>

#include "machine/code_page.h"

namespace zed::mappack {

namespace {

// One table row: the character to replace and the UTF-8 text put in its place, which may be longer
// than one letter ("IJ", "'n", "..."). That text goes into the name without another check by
// isNameCharacter, so a new row must use only characters which that function accepts. It must also
// stand at its place in ascending order of `character`, or the binary search may miss it and its
// neighbours.
struct Nearest {
  char32_t character;
  const char* letters;
};

// Latin Extended-A and -B and Latin Extended Additional: each letter's base letter with
// its first accent where Latin-1 has that pair (ấ as â, ǘ as ü), else the base letter;
// Hungarian's long umlaut as the umlaut (ő as ö). Then the letters with no accent to
// take off (ł, đ, ı, œ, ĳ, ...) and the typographic quotes, dashes and spaces. Sorted.
constexpr Nearest table[] = {
    {0x00A0, " "},   {0x00B4, "'"},  {0x00B7, "."},  {0x0100, "A"}, {0x0101, "a"},  {0x0102, "A"},  {0x0103, "a"},
    {0x0104, "A"},   {0x0105, "a"},  {0x0106, "C"},  {0x0107, "c"}, {0x0108, "C"},  {0x0109, "c"},  {0x010A, "C"},
    {0x010B, "c"},   {0x010C, "C"},  {0x010D, "c"},  {0x010E, "D"}, {0x010F, "d"},  {0x0110, "D"},  {0x0111, "d"},
    {0x0112, "E"},   {0x0113, "e"},  {0x0114, "E"},  {0x0115, "e"}, {0x0116, "E"},  {0x0117, "e"},  {0x0118, "E"},
    {0x0119, "e"},   {0x011A, "E"},  {0x011B, "e"},  {0x011C, "G"}, {0x011D, "g"},  {0x011E, "G"},  {0x011F, "g"},
    {0x0120, "G"},   {0x0121, "g"},  {0x0122, "G"},  {0x0123, "g"}, {0x0124, "H"},  {0x0125, "h"},  {0x0126, "H"},
    {0x0127, "h"},   {0x0128, "I"},  {0x0129, "i"},  {0x012A, "I"}, {0x012B, "i"},  {0x012C, "I"},  {0x012D, "i"},
    {0x012E, "I"},   {0x012F, "i"},  {0x0130, "I"},  {0x0131, "i"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x0134, "J"},
    {0x0135, "j"},   {0x0136, "K"},  {0x0137, "k"},  {0x0138, "k"}, {0x0139, "L"},  {0x013A, "l"},  {0x013B, "L"},
    {0x013C, "l"},   {0x013D, "L"},  {0x013E, "l"},  {0x013F, "L"}, {0x0140, "l"},  {0x0141, "L"},  {0x0142, "l"},
    {0x0143, "N"},   {0x0144, "n"},  {0x0145, "N"},  {0x0146, "n"}, {0x0147, "N"},  {0x0148, "n"},  {0x0149, "'n"},
    {0x014A, "N"},   {0x014B, "n"},  {0x014C, "O"},  {0x014D, "o"}, {0x014E, "O"},  {0x014F, "o"},  {0x0150, "Ö"},
    {0x0151, "ö"},   {0x0152, "OE"}, {0x0153, "oe"}, {0x0154, "R"}, {0x0155, "r"},  {0x0156, "R"},  {0x0157, "r"},
    {0x0158, "R"},   {0x0159, "r"},  {0x015A, "S"},  {0x015B, "s"}, {0x015C, "S"},  {0x015D, "s"},  {0x015E, "S"},
    {0x015F, "s"},   {0x0160, "S"},  {0x0161, "s"},  {0x0162, "T"}, {0x0163, "t"},  {0x0164, "T"},  {0x0165, "t"},
    {0x0166, "T"},   {0x0167, "t"},  {0x0168, "U"},  {0x0169, "u"}, {0x016A, "U"},  {0x016B, "u"},  {0x016C, "U"},
    {0x016D, "u"},   {0x016E, "U"},  {0x016F, "u"},  {0x0170, "Ü"}, {0x0171, "ü"},  {0x0172, "U"},  {0x0173, "u"},
    {0x0174, "W"},   {0x0175, "w"},  {0x0176, "Y"},  {0x0177, "y"}, {0x0178, "Y"},  {0x0179, "Z"},  {0x017A, "z"},
    {0x017B, "Z"},   {0x017C, "z"},  {0x017D, "Z"},  {0x017E, "z"}, {0x017F, "s"},  {0x0180, "b"},  {0x0192, "f"},
    {0x0197, "I"},   {0x01A0, "O"},  {0x01A1, "o"},  {0x01AF, "U"}, {0x01B0, "u"},  {0x01CD, "A"},  {0x01CE, "a"},
    {0x01CF, "I"},   {0x01D0, "i"},  {0x01D1, "O"},  {0x01D2, "o"}, {0x01D3, "U"},  {0x01D4, "u"},  {0x01D5, "Ü"},
    {0x01D6, "ü"},   {0x01D7, "Ü"},  {0x01D8, "ü"},  {0x01D9, "Ü"}, {0x01DA, "ü"},  {0x01DB, "Ü"},  {0x01DC, "ü"},
    {0x01DE, "Ä"},   {0x01DF, "ä"},  {0x01E0, "A"},  {0x01E1, "a"}, {0x01E2, "Æ"},  {0x01E3, "æ"},  {0x01E6, "G"},
    {0x01E7, "g"},   {0x01E8, "K"},  {0x01E9, "k"},  {0x01EA, "O"}, {0x01EB, "o"},  {0x01EC, "O"},  {0x01ED, "o"},
    {0x01F0, "j"},   {0x01F4, "G"},  {0x01F5, "g"},  {0x01F8, "N"}, {0x01F9, "n"},  {0x01FA, "Å"},  {0x01FB, "å"},
    {0x01FC, "Æ"},   {0x01FD, "æ"},  {0x01FE, "Ø"},  {0x01FF, "ø"}, {0x0200, "A"},  {0x0201, "a"},  {0x0202, "A"},
    {0x0203, "a"},   {0x0204, "E"},  {0x0205, "e"},  {0x0206, "E"}, {0x0207, "e"},  {0x0208, "I"},  {0x0209, "i"},
    {0x020A, "I"},   {0x020B, "i"},  {0x020C, "O"},  {0x020D, "o"}, {0x020E, "O"},  {0x020F, "o"},  {0x0210, "R"},
    {0x0211, "r"},   {0x0212, "R"},  {0x0213, "r"},  {0x0214, "U"}, {0x0215, "u"},  {0x0216, "U"},  {0x0217, "u"},
    {0x0218, "S"},   {0x0219, "s"},  {0x021A, "T"},  {0x021B, "t"}, {0x021E, "H"},  {0x021F, "h"},  {0x0226, "A"},
    {0x0227, "a"},   {0x0228, "E"},  {0x0229, "e"},  {0x022A, "Ö"}, {0x022B, "ö"},  {0x022C, "Õ"},  {0x022D, "õ"},
    {0x022E, "O"},   {0x022F, "o"},  {0x0230, "O"},  {0x0231, "o"}, {0x0232, "Y"},  {0x0233, "y"},  {0x0268, "i"},
    {0x02BB, "'"},   {0x02BC, "'"},  {0x1E00, "A"},  {0x1E01, "a"}, {0x1E02, "B"},  {0x1E03, "b"},  {0x1E04, "B"},
    {0x1E05, "b"},   {0x1E06, "B"},  {0x1E07, "b"},  {0x1E08, "Ç"}, {0x1E09, "ç"},  {0x1E0A, "D"},  {0x1E0B, "d"},
    {0x1E0C, "D"},   {0x1E0D, "d"},  {0x1E0E, "D"},  {0x1E0F, "d"}, {0x1E10, "D"},  {0x1E11, "d"},  {0x1E12, "D"},
    {0x1E13, "d"},   {0x1E14, "È"},  {0x1E15, "è"},  {0x1E16, "É"}, {0x1E17, "é"},  {0x1E18, "E"},  {0x1E19, "e"},
    {0x1E1A, "E"},   {0x1E1B, "e"},  {0x1E1C, "E"},  {0x1E1D, "e"}, {0x1E1E, "F"},  {0x1E1F, "f"},  {0x1E20, "G"},
    {0x1E21, "g"},   {0x1E22, "H"},  {0x1E23, "h"},  {0x1E24, "H"}, {0x1E25, "h"},  {0x1E26, "H"},  {0x1E27, "h"},
    {0x1E28, "H"},   {0x1E29, "h"},  {0x1E2A, "H"},  {0x1E2B, "h"}, {0x1E2C, "I"},  {0x1E2D, "i"},  {0x1E2E, "Ï"},
    {0x1E2F, "ï"},   {0x1E30, "K"},  {0x1E31, "k"},  {0x1E32, "K"}, {0x1E33, "k"},  {0x1E34, "K"},  {0x1E35, "k"},
    {0x1E36, "L"},   {0x1E37, "l"},  {0x1E38, "L"},  {0x1E39, "l"}, {0x1E3A, "L"},  {0x1E3B, "l"},  {0x1E3C, "L"},
    {0x1E3D, "l"},   {0x1E3E, "M"},  {0x1E3F, "m"},  {0x1E40, "M"}, {0x1E41, "m"},  {0x1E42, "M"},  {0x1E43, "m"},
    {0x1E44, "N"},   {0x1E45, "n"},  {0x1E46, "N"},  {0x1E47, "n"}, {0x1E48, "N"},  {0x1E49, "n"},  {0x1E4A, "N"},
    {0x1E4B, "n"},   {0x1E4C, "Õ"},  {0x1E4D, "õ"},  {0x1E4E, "Õ"}, {0x1E4F, "õ"},  {0x1E50, "Ò"},  {0x1E51, "ò"},
    {0x1E52, "Ó"},   {0x1E53, "ó"},  {0x1E54, "P"},  {0x1E55, "p"}, {0x1E56, "P"},  {0x1E57, "p"},  {0x1E58, "R"},
    {0x1E59, "r"},   {0x1E5A, "R"},  {0x1E5B, "r"},  {0x1E5C, "R"}, {0x1E5D, "r"},  {0x1E5E, "R"},  {0x1E5F, "r"},
    {0x1E60, "S"},   {0x1E61, "s"},  {0x1E62, "S"},  {0x1E63, "s"}, {0x1E64, "S"},  {0x1E65, "s"},  {0x1E66, "S"},
    {0x1E67, "s"},   {0x1E68, "S"},  {0x1E69, "s"},  {0x1E6A, "T"}, {0x1E6B, "t"},  {0x1E6C, "T"},  {0x1E6D, "t"},
    {0x1E6E, "T"},   {0x1E6F, "t"},  {0x1E70, "T"},  {0x1E71, "t"}, {0x1E72, "U"},  {0x1E73, "u"},  {0x1E74, "U"},
    {0x1E75, "u"},   {0x1E76, "U"},  {0x1E77, "u"},  {0x1E78, "Ú"}, {0x1E79, "ú"},  {0x1E7A, "Ü"},  {0x1E7B, "ü"},
    {0x1E7C, "V"},   {0x1E7D, "v"},  {0x1E7E, "V"},  {0x1E7F, "v"}, {0x1E80, "W"},  {0x1E81, "w"},  {0x1E82, "W"},
    {0x1E83, "w"},   {0x1E84, "W"},  {0x1E85, "w"},  {0x1E86, "W"}, {0x1E87, "w"},  {0x1E88, "W"},  {0x1E89, "w"},
    {0x1E8A, "X"},   {0x1E8B, "x"},  {0x1E8C, "X"},  {0x1E8D, "x"}, {0x1E8E, "Y"},  {0x1E8F, "y"},  {0x1E90, "Z"},
    {0x1E91, "z"},   {0x1E92, "Z"},  {0x1E93, "z"},  {0x1E94, "Z"}, {0x1E95, "z"},  {0x1E96, "h"},  {0x1E97, "t"},
    {0x1E98, "w"},   {0x1E99, "y"},  {0x1EA0, "A"},  {0x1EA1, "a"}, {0x1EA2, "A"},  {0x1EA3, "a"},  {0x1EA4, "Â"},
    {0x1EA5, "â"},   {0x1EA6, "Â"},  {0x1EA7, "â"},  {0x1EA8, "Â"}, {0x1EA9, "â"},  {0x1EAA, "Â"},  {0x1EAB, "â"},
    {0x1EAC, "Â"},   {0x1EAD, "â"},  {0x1EAE, "Á"},  {0x1EAF, "á"}, {0x1EB0, "À"},  {0x1EB1, "à"},  {0x1EB2, "A"},
    {0x1EB3, "a"},   {0x1EB4, "Ã"},  {0x1EB5, "ã"},  {0x1EB6, "A"}, {0x1EB7, "a"},  {0x1EB8, "E"},  {0x1EB9, "e"},
    {0x1EBA, "E"},   {0x1EBB, "e"},  {0x1EBC, "E"},  {0x1EBD, "e"}, {0x1EBE, "Ê"},  {0x1EBF, "ê"},  {0x1EC0, "Ê"},
    {0x1EC1, "ê"},   {0x1EC2, "Ê"},  {0x1EC3, "ê"},  {0x1EC4, "Ê"}, {0x1EC5, "ê"},  {0x1EC6, "Ê"},  {0x1EC7, "ê"},
    {0x1EC8, "I"},   {0x1EC9, "i"},  {0x1ECA, "I"},  {0x1ECB, "i"}, {0x1ECC, "O"},  {0x1ECD, "o"},  {0x1ECE, "O"},
    {0x1ECF, "o"},   {0x1ED0, "Ô"},  {0x1ED1, "ô"},  {0x1ED2, "Ô"}, {0x1ED3, "ô"},  {0x1ED4, "Ô"},  {0x1ED5, "ô"},
    {0x1ED6, "Ô"},   {0x1ED7, "ô"},  {0x1ED8, "Ô"},  {0x1ED9, "ô"}, {0x1EDA, "Ó"},  {0x1EDB, "ó"},  {0x1EDC, "Ò"},
    {0x1EDD, "ò"},   {0x1EDE, "O"},  {0x1EDF, "o"},  {0x1EE0, "Õ"}, {0x1EE1, "õ"},  {0x1EE2, "O"},  {0x1EE3, "o"},
    {0x1EE4, "U"},   {0x1EE5, "u"},  {0x1EE6, "U"},  {0x1EE7, "u"}, {0x1EE8, "Ú"},  {0x1EE9, "ú"},  {0x1EEA, "Ù"},
    {0x1EEB, "ù"},   {0x1EEC, "U"},  {0x1EED, "u"},  {0x1EEE, "U"}, {0x1EEF, "u"},  {0x1EF0, "U"},  {0x1EF1, "u"},
    {0x1EF2, "Y"},   {0x1EF3, "y"},  {0x1EF4, "Y"},  {0x1EF5, "y"}, {0x1EF6, "Y"},  {0x1EF7, "y"},  {0x1EF8, "Y"},
    {0x1EF9, "y"},   {0x2009, " "},  {0x2010, "-"},  {0x2011, "-"}, {0x2012, "-"},  {0x2013, "-"},  {0x2014, "-"},
    {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},  {0x201B, "'"}, {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""},
    {0x2026, "..."}, {0x202F, " "},  {0x2032, "'"},
};

}  // namespace

// Finds the first row whose character is not below the one asked for, then requires equality.
// U+0151 lands on its own row and gives "ö"; U+00A1 lands on the row of U+00B4, the next higher
// one, and gives nullopt. The returned view points into a string literal, so it stays valid for
// the whole run.
std::optional<std::string_view> nearestLetters(char32_t character) {
  const auto* found = std::lower_bound(std::begin(table), std::end(table), character,
                                       [](const Nearest& n, char32_t c) { return n.character < c; });
  // The end test must come first: a character above U+2032, the last row, leaves `found` past the
  // table, where it may not be read.
  if (found == std::end(table) || found->character != character) return std::nullopt;
  return std::string_view(found->letters);
}

// Gives the replacements a readable key: the character itself as text instead of its code number.
std::string utf8Character(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

// "Győr" becomes "Györ" with one replacement counted for "ő", provided the other letters are
// accepted as they are. A name can grow in characters, as "ĳ" gives "ij", so a limit on length has
// to be applied to the result and not to the input. Callers must look at `unknown` first: when it
// is not 0, the returned name is the unchanged input. An empty name comes back empty, with nothing
// replaced.
NearestName withNearestLetters(std::string_view name) {
  NearestName result;
  // The header has no increment because nextCharacter moves `i` past the character it reads. The
  // bytes from `start` to `i` are then that character as it stood in the name, two of them for
  // "ő".
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t start = i;
    const char32_t c = nextCharacter(name, i);
    // The table is asked only after isNameCharacter has refused the character, so a letter that is
    // accepted stays even if it has a row. U+FFFD is copied with its original bytes and counts
    // neither as replaced nor as unknown, which leaves it for the caller to judge.
    if (c == 0xFFFD || isNameCharacter(c)) {
      result.name.append(name.substr(start, i - start));
    } else if (const auto letters = nearestLetters(c)) {
      result.name += *letters;
      // Counts occurrences, not names: a name with "ő" twice adds 2 under that one key.
      ++result.replaced[utf8Character(c)];
    } else {
      // 0 stands for none so far, so the first character without a row is kept and later ones do
      // not overwrite it. The loop still runs to the end of the name.
      if (result.unknown == 0) result.unknown = c;
      result.name.append(name.substr(start, i - start));
    }
  }
  // Undoes the replacements made before or after the unknown character. Otherwise a name with one
  // known and one unknown letter would come back half changed, and its counts would report a
  // replacement in a name that was not converted.
  if (result.unknown != 0) {
    result.name = std::string(name);
    result.replaced.clear();
  }
  return result;
}

}  // namespace zed::mappack
