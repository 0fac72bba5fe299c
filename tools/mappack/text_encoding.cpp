/*
 * Turns a file's bytes into UTF-8 by trying the strictest reading first. UTF-16 and NUL bytes are
 * refused at once, then the bytes are checked as UTF-8 and returned unchanged but for the mark.
 * Only when that check fails, and no mark promised UTF-8, are they mapped through Windows-1252,
 * whose result is refused if it looks like another code page. The order matters, since nearly any
 * bytes can pass for Windows-1252.
 */
#include "mappack/text_encoding.h"

#include <cctype>
#include <stdexcept>

#include "machine/code_page.h"
#include "mappack/nearest_letters.h"

namespace zed::mappack {

const char* const saveAsUtf8Advice =
    "save it as UTF-8 (LibreOffice Calc: Save As, \"Text CSV\", character set \"Unicode (UTF-8)\"; "
    "Excel: Save As, \"CSV UTF-8\")";

namespace {

// Windows-1252's bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char32_t windows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2014, 0x2013,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Counts the newlines before the offset, so the first line is 1. A removed UTF-8 mark holds no
// newline and leaves the number unchanged.
int lineOf(std::string_view bytes, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) line += bytes[i] == '\n';
  return line;
}

// isalpha is asked only about ASCII, the range where its answer does not hang on the locale. 0xD7
// and 0xF7 are the multiplication and division signs, which sit among the accented letters.
bool isLetter(char32_t c) {
  return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Read as Windows-1252, a symbol between two letters ("Wroc³aw", "Gda¹sk") is a letter
// of another code page (Windows-1250's ł and ą are those bytes): better refused than
// written wrong.
bool isSymbolAmongLetters(char32_t before, char32_t c, char32_t after) {
  // The letters that Windows-1252 keeps between 0x80 and 0x9F are exempt, and so are the curly
  // single quotes, because an apostrophe stands between letters in ordinary names.
  const bool symbol = (c >= 0xA0 && c <= 0xBF) ||
                      (c >= 0x80 && c < 0xA0 && c != 0x0160 && c != 0x0161 && c != 0x017D && c != 0x017E &&
                       c != 0x0152 && c != 0x0153 && c != 0x0178 && c != 0x2019 && c != 0x2018) ||
                      c == 0x02C6 || c == 0x02DC || c == 0x2020 || c == 0x2021 || c == 0x2030 || c == 0x2122 ||
                      c == 0x20AC || c == 0x2022;
  return symbol && isLetter(before) && isLetter(after);
}

}  // namespace

DecodedText decodeText(std::string_view bytes) {
  if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
    throw std::invalid_argument(std::string("it is UTF-16 text (\"Unicode text\"), which this tool does not read: ") +
                                saveAsUtf8Advice);
  }
  // NUL is valid UTF-8, so the check further down would give no reason to refuse it.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    throw std::invalid_argument("line " + std::to_string(lineOf(bytes, nul)) +
                                " holds a NUL byte: it is not a text file, or UTF-16 text without its mark; " +
                                saveAsUtf8Advice);
  }
  const bool bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
  if (bom) bytes.remove_prefix(3);

  std::size_t firstBad = std::string_view::npos;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t start = i;
    // nextCharacter moves i on and gives 0xFFFD for bad bytes, but a file may also hold a real
    // U+FFFD. Its three bytes EF BF BD tell the two apart.
    if (nextCharacter(bytes, i) == 0xFFFD && bytes.substr(start, i - start) != "\xEF\xBF\xBD") {
      firstBad = start;
      break;
    }
  }
  // Plain ASCII and an empty file end here too, as UTF-8.
  if (firstBad == std::string_view::npos) return {std::string(bytes), "UTF-8"};
  if (bom) {
    throw std::invalid_argument("line " + std::to_string(lineOf(bytes, firstBad)) +
                                " is not UTF-8, though the file begins with UTF-8's mark; " + saveAsUtf8Advice);
  }

  DecodedText decoded{{}, "Windows-1252"};
  std::u32string characters;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode number: 0xE9 is U+00E9, while
    // 0x80 goes through the table to U+20AC.
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : byte;
    // NUL bytes were refused above, so 0 can only be a gap in the table.
    if (c == 0) {
      throw std::invalid_argument("line " + std::to_string(lineOf(bytes, i)) +
                                  " is neither UTF-8 nor Windows-1252 text (it holds the byte " +
                                  std::to_string(byte) + "); " + saveAsUtf8Advice);
    }
    characters += c;
  }
  // Writing i + 1 < size() avoids size() - 1, which would wrap on an empty string. The first and
  // last characters lack a neighbour and are not tested.
  for (std::size_t i = 1; i + 1 < characters.size(); ++i) {
    if (isSymbolAmongLetters(characters[i - 1], characters[i], characters[i + 1])) {
      // One byte is one character here, so i is also the byte's offset.
      throw std::invalid_argument(
          "line " + std::to_string(lineOf(bytes, i)) + " is not UTF-8, and read as Windows-1252 it would hold \"" +
          utf8Character(characters[i - 1]) + utf8Character(characters[i]) + utf8Character(characters[i + 1]) +
          "\": the file is in another code page (Windows-1250 for Central European letters?); " + saveAsUtf8Advice);
    }
  }
  for (const char32_t c : characters) decoded.text += utf8Character(c);
  return decoded;
}

}  // namespace zed::mappack
