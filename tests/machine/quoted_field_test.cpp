// What a message quotes of a bad field.
#include <gtest/gtest.h>

#include <string>

#include "machine/quoted_field.h"

namespace zed {
namespace {

TEST(QuotedField, AtMostSixtyCharactersOnOneLine) {
  const std::string sixty(60, 'k');
  const struct {
    std::string field;
    std::string quoted;
  } cases[] = {
      {"UPP", "\"UPP\""},
      {"", "\"\""},
      {sixty, "\"" + sixty + "\""},
      {sixty + "x", "\"" + sixty + "\"..."},
      {std::string(10'000'000, 'x'), "\"" + std::string(60, 'x') + "\"..."},
      {std::string("nul\0tail", 8), "\"nul\\x00tail\""},
      {"two\nlines\r\x7F", "\"two\\x0Alines\\x0D\\x7F\""},
      // A character of two bytes across the cut is left out whole.
      {std::string(59, 'a') + "\xC3\xB3" + "b", "\"" + std::string(59, 'a') + "\"..."},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedField(c.field), c.quoted) << c.field.substr(0, 70);
  EXPECT_EQ(fieldExcerpt(sixty + "x\n"), sixty + "...");
  EXPECT_EQ(fieldExcerpt("a\tb"), "a\\x09b");
}

}  // namespace
}  // namespace zed
