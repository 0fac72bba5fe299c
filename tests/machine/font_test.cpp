#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "machine/code_page.h"
#include "machine/fonts/font.h"

namespace zed {
namespace {

struct ModeCell {
  int mode;
  int width;
  int height;
};
constexpr ModeCell modeCells[] = {{2, 8, 8}, {3, 9, 14}, {0, 9, 16}};

std::vector<std::uint16_t> glyph(const Font& font, std::uint8_t ch) {
  std::vector<std::uint16_t> rows;
  for (int y = 0; y < font.height; ++y) rows.push_back(font.row(ch, y));
  return rows;
}

bool isBlank(const Font& font, std::uint8_t ch) {
  for (std::uint16_t bits : glyph(font, ch))
    if (bits != 0) return false;
  return true;
}

TEST(Font, CellSizeFollowsMode) {
  for (const ModeCell& c : modeCells) {
    const Font& font = fontForMode(c.mode);
    EXPECT_EQ(font.width, c.width) << "mode " << c.mode;
    EXPECT_EQ(font.height, c.height) << "mode " << c.mode;
  }
}

TEST(Font, WholeGlyphsAreTheRowsOneByOne) {
  for (const ModeCell& c : modeCells) {
    const Font& font = fontForMode(c.mode);
    for (int ch = 0; ch < 256; ++ch) {
      const std::uint16_t* rows = font.rows(static_cast<std::uint8_t>(ch));
      for (int y = 0; y < font.height; ++y)
        ASSERT_EQ(rows[y], font.row(static_cast<std::uint8_t>(ch), y)) << "mode " << c.mode << ", byte " << ch;
    }
  }
}

TEST(Font, PrintableAsciiIsDrawnDistinctlyInsideTheCell) {
  for (const ModeCell& c : modeCells) {
    const Font& font = fontForMode(c.mode);
    std::set<std::vector<std::uint16_t>> seen;
    for (int ch = 33; ch <= 126; ++ch) {
      EXPECT_FALSE(isBlank(font, ch)) << "mode " << c.mode << " byte " << ch;
      EXPECT_TRUE(seen.insert(glyph(font, ch)).second) << "mode " << c.mode << " byte " << ch;
    }
    for (int ch = 0; ch < 256; ++ch)
      for (std::uint16_t bits : glyph(font, ch))
        EXPECT_EQ(bits >> font.width, 0) << "mode " << c.mode << " byte " << ch;
  }
}

// Every character a map-pack name may hold is drawn in both graphics modes, each letter
// unlike any other and unlike its plain ASCII letter. (The text screen, mode 0, shows
// only the driver message and keeps code page 437.)
TEST(Font, EveryNameCharacterIsDrawnDistinctly) {
  for (const int mode : {2, 3}) {
    const Font& font = fontForMode(mode);
    std::set<std::vector<std::uint16_t>> seen;
    for (char32_t u = 0x21; u <= 0xFF; ++u) {
      if (!isNameCharacter(u)) continue;
      const unsigned char byte = *nameByte(u);
      EXPECT_FALSE(isBlank(font, byte)) << "mode " << mode << " U+" << std::hex << static_cast<int>(u);
      EXPECT_TRUE(seen.insert(glyph(font, byte)).second)
          << "mode " << mode << " U+" << std::hex << static_cast<int>(u);
    }
  }
}

TEST(Font, SpaceIsBlank) {
  for (const ModeCell& c : modeCells) EXPECT_TRUE(isBlank(fontForMode(c.mode), ' ')) << c.mode;
}

TEST(Font, GraphicsModesLeaveControlBytesBlank) {
  for (int mode : {2, 3})
    for (int ch = 0; ch <= 127; ch = ch == 31 ? 127 : ch + 1)
      EXPECT_TRUE(isBlank(fontForMode(mode), ch)) << "mode " << mode << " byte " << ch;
}

TEST(Font, TextScreenHasAcuteO) {
  const Font& font = fontForMode(0);
  EXPECT_FALSE(isBlank(font, 162));
  EXPECT_NE(glyph(font, 162), glyph(font, 'o'));
}

// Horizontal box lines reach into the ninth column so they join the next cell;
// letters keep it dark as spacing.
TEST(Font, TextScreenNinthColumnOnlyJoinsBoxLines) {
  const Font& font = fontForMode(0);
  bool joined = false;
  for (std::uint16_t bits : glyph(font, 0xC4)) joined = joined || bits == 0x1FF;
  EXPECT_TRUE(joined);
  for (int ch = 33; ch <= 126; ++ch)
    for (std::uint16_t bits : glyph(font, ch)) EXPECT_EQ(bits & 1, 0) << "byte " << ch;
}

}  // namespace
}  // namespace zed
