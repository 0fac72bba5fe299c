// The program's single-byte text: UTF-8 names into their code page 850 bytes and back,
// and the capitals of the region's name.
#include <gtest/gtest.h>

#include "machine/code_page.h"

namespace zed {
namespace {

// The letters code page 437 has keep its bytes; the others take code page 850's.
TEST(CodePage, Latin1LettersGoToTheirBytesAndBack) {
  const std::string utf8 =
      "Li\xC3\xA8ge M\xC3\xBCnster \xC3\x89pinal Stra\xC3\x9F"
      "e K\xC3\xB8"
      "benhavn \xC3\x8Ele";
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) bytes += static_cast<char>(*nameByte(nextCharacter(utf8, i)));
  EXPECT_EQ(bytes,
            "Li\x8Age M\x81nster \x90pinal Stra\xE1"
            "e K\x9B"
            "benhavn \xD7le");
  EXPECT_EQ(utf8FromName(bytes), utf8);
  for (char32_t letter = 0xC0; letter <= 0xFF; ++letter) {
    if (letter == 0xD7 || letter == 0xF7) continue;
    if (const auto in437 = codePage437(letter)) {
      EXPECT_EQ(nameByte(letter), in437) << static_cast<int>(letter);
    }
  }
}

TEST(CodePage, NamesHoldOnlyWhatTheFontsDraw) {
  EXPECT_TRUE(isNameCharacter(U'a'));
  EXPECT_TRUE(isNameCharacter(U'\''));
  EXPECT_TRUE(isNameCharacter(U'\u00E9'));   // é
  EXPECT_TRUE(isNameCharacter(U'\u00F8'));   // ø
  EXPECT_TRUE(isNameCharacter(U'\u00C8'));   // È
  EXPECT_FALSE(isNameCharacter(U'\u00D7'));  // ×: Latin-1, but no letter
  EXPECT_FALSE(isNameCharacter(U'\u00A3'));  // £
  EXPECT_FALSE(isNameCharacter(U'\u015F'));  // ş: beyond Latin-1
  EXPECT_FALSE(isNameCharacter(U'\t'));
  EXPECT_FALSE(isNameCharacter(0xFFFD));
}

TEST(CodePage, MalformedUtf8IsOneReplacementCharacter) {
  for (const std::string_view bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\x80", "\xF8\x88\x80\x80\x80"}) {
    std::size_t i = 0;
    EXPECT_EQ(nextCharacter(bad, i), 0xFFFDu);
    EXPECT_GE(i, 1u);
  }
}

TEST(CodePage, CapitalsKeepTheirAccents) {
  EXPECT_EQ(upperCaseName("Nederland"), "NEDERLAND");
  EXPECT_EQ(upperCaseName("Belgi\x89"), "BELGI\xD3");  // ë gives Ë
  EXPECT_EQ(upperCaseName("\x82"
                          "cosse"),
            "\x90"
            "COSSE");                              // é gives É
  EXPECT_EQ(upperCaseName("K\x94ln"), "K\x99LN");  // ö gives Ö
  EXPECT_EQ(upperCaseName("\x9B"), "\x9D");        // ø gives Ø
  EXPECT_EQ(upperCaseName("Stra\xE1"
                          "e \x98"),
            "STRA\xE1"
            "E \x98");  // ß and ÿ stay
}

}  // namespace
}  // namespace zed
