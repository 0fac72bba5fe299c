// The program's single-byte text: UTF-8 names and keys into code page 437 and back, and
// the capitals of the region's name.
#include "machine/code_page.h"

#include <gtest/gtest.h>

namespace zed {
namespace {

TEST(CodePage, Latin1LettersGoToTheirBytesAndBack) {
  const std::string utf8 = "Li\xC3\xA8ge M\xC3\xBCnster \xC3\x89pinal Stra\xC3\x9F" "e";
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) bytes += static_cast<char>(*codePage437(nextCharacter(utf8, i)));
  EXPECT_EQ(bytes, "Li\x8Age M\x81nster \x90pinal Stra\xE1" "e");
  EXPECT_EQ(utf8From437(bytes), utf8);
}

TEST(CodePage, NamesHoldOnlyWhatTheFontsDraw) {
  EXPECT_TRUE(isNameCharacter(U'a'));
  EXPECT_TRUE(isNameCharacter(U'\''));
  EXPECT_TRUE(isNameCharacter(U'\u00E9'));   // é
  EXPECT_FALSE(isNameCharacter(U'\u00F8'));  // ø: not in the code page
  EXPECT_FALSE(isNameCharacter(U'\u00C8'));  // È
  EXPECT_FALSE(isNameCharacter(U'\u00A3'));  // £: in the code page, but no letter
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

TEST(CodePage, CapitalsKeepTheAccentWhereTheCodePageHasOne) {
  EXPECT_EQ(upperCase437("Nederland"), "NEDERLAND");
  EXPECT_EQ(upperCase437("Belgi\x89"), "BELGIE");           // ë has no capital there
  EXPECT_EQ(upperCase437("\x82" "cosse"), "\x90" "COSSE");  // é gives É
  EXPECT_EQ(upperCase437("K\x94ln"), "K\x99LN");            // ö gives Ö
  EXPECT_EQ(upperCase437("Stra\xE1" "e"), "STRA\xE1" "E");  // ß stays
}

}  // namespace
}  // namespace zed
