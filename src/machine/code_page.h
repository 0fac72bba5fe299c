#pragma once
// The display card's code page 437, in which the program holds every text, and the
// Latin-1 characters it shares with Unicode: typed keys and map-pack names arrive as
// UTF-8 and are turned into its bytes here.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zed {

// Decodes one UTF-8 character at text[i], advancing i; U+FFFD for a malformed one
// (a stray continuation byte, a short sequence, an overlong form or a surrogate).
char32_t nextCharacter(std::string_view text, std::size_t& i);

// The code page 437 byte of a Unicode character, when there is one (printable ASCII,
// and the Latin-1 characters the code page holds).
std::optional<unsigned char> codePage437(char32_t character);

// Whether the character is printable ASCII or one of the Latin-1 letters of code page
// 437: the characters every font of the text grid draws, and so the ones a name may
// hold.
bool isNameCharacter(char32_t character);

// The capital of a code page 437 letter: its capital in the code page where there is
// one, else the plain capital without the accent (ë gives E, as "BELGIE"); ß and other
// bytes as they are.
unsigned char upperCase437(unsigned char byte);
std::string upperCase437(std::string_view text);

// Code page 437 text as UTF-8, for messages and hosts: printable ASCII and the Latin-1
// characters of the code page; any other byte becomes U+FFFD.
std::string utf8From437(std::string_view text);

}  // namespace zed
