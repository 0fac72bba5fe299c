#pragma once
// The program's single-byte text. The game's own texts are ASCII (and the text screen's
// one "\xA2", ó); typed keys arrive as code page 437 bytes, the display card's; a map
// pack's names hold the Latin-1 letters as code page 850 places them, the DOS Latin-1
// page, which has all of them and puts the 34 that code page 437 also has on the same
// bytes. The fonts of the graphics modes draw those letters at those bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zed {

// Appends the UTF-8 bytes of `c` to `out`.
void appendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character at text[i], advancing i; U+FFFD for a malformed one
// (a stray continuation byte, a short sequence, an overlong form or a surrogate).
char32_t nextCharacter(std::string_view text, std::size_t& i);

// The code page 437 byte of a Unicode character, when there is one (printable ASCII,
// and the Latin-1 characters the code page holds): what a typed character gives.
std::optional<unsigned char> codePage437(char32_t character);

// The byte of a name character: printable ASCII as it is, a Latin-1 letter (U+00C0 to
// U+00FF but for × and ÷) at its code page 850 byte; nothing for any other character.
std::optional<unsigned char> nameByte(char32_t character);

// Whether a name may hold the character: whether it has a name byte, which every font
// of the graphics modes draws.
bool isNameCharacter(char32_t character);

// Capitals of a name's bytes: a-z and the accented letters to their capitals (é to É,
// ë to Ë); ß and ÿ, which have no Latin-1 capital, and other bytes as they are.
std::string upperCaseName(std::string_view bytes);

// A name's bytes as UTF-8, for messages and hosts; a byte that is no name character
// becomes U+FFFD.
std::string utf8FromName(std::string_view bytes);

}  // namespace zed
