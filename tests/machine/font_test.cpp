#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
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

// The lit pixels of a glyph's rows in `rows`, moved to the top left: the shape of what
// is drawn there, wherever in the cell.
std::set<std::pair<int, int>> shapeIn(const Font& font, unsigned char byte, const std::vector<int>& rows) {
  std::set<std::pair<int, int>> lit;
  for (const int y : rows)
    for (int x = 0; x < font.width; ++x)
      if ((font.row(byte, y) >> (font.width - 1 - x)) & 1) lit.emplace(y, x);
  int top = font.height, left = font.width;
  for (const auto& [y, x] : lit) top = std::min(top, y), left = std::min(left, x);
  std::set<std::pair<int, int>> shape;
  for (const auto& [y, x] : lit) shape.emplace(y - top, x - left);
  return shape;
}

// The rows in which two glyphs differ, with the rows next to them that either glyph
// lights: the whole mark (an accent of two rows of which one is shared) and not a
// pixel of it.
std::vector<int> markRows(const Font& font, unsigned char a, unsigned char b) {
  const auto lit = [&](int y) { return font.row(a, y) != 0 || font.row(b, y) != 0; };
  std::vector<bool> in(static_cast<std::size_t>(font.height));
  for (int y = 0; y < font.height; ++y) in[static_cast<std::size_t>(y)] = font.row(a, y) != font.row(b, y);
  for (bool grew = true; grew;) {
    grew = false;
    for (int y = 0; y < font.height; ++y) {
      const bool next = (y > 0 && in[static_cast<std::size_t>(y - 1)]) ||
                        (y + 1 < font.height && in[static_cast<std::size_t>(y + 1)]);
      if (!in[static_cast<std::size_t>(y)] && next && lit(y)) in[static_cast<std::size_t>(y)] = grew = true;
    }
  }
  std::vector<int> rows;
  for (int y = 0; y < font.height; ++y)
    if (in[static_cast<std::size_t>(y)]) rows.push_back(y);
  return rows;
}

// Letters that differ only in their accent (e acute and e grave, A ring and A
// diaeresis) and each of them and its plain letter differ in the shape of the mark that
// tells them apart, not only in its place: an acute and a grave drawn as the same bar one pixel apart are
// told apart by no pupil.
TEST(Font, AccentsDifferInShape) {
  const std::u32string families[] = {U"AÀÁÂÃÄÅ", U"aàáâãäå", U"CÇ", U"cç", U"EÈÉÊË",  U"eèéêë",
                                     U"IÌÍÎÏ",   U"iìíîï",   U"NÑ", U"nñ", U"OÒÓÔÕÖ", U"oòóôõö",
                                     U"UÙÚÛÜ",   U"uùúûü",   U"YÝ", U"yýÿ"};
  for (const int mode : {2, 3}) {
    const Font& font = fontForMode(mode);
    for (const std::u32string& family : families) {
      for (std::size_t i = 0; i < family.size(); ++i) {
        for (std::size_t j = i + 1; j < family.size(); ++j) {
          const unsigned char a = *nameByte(family[i]), b = *nameByte(family[j]);
          const std::vector<int> rows = markRows(font, a, b);
          EXPECT_NE(shapeIn(font, a, rows), shapeIn(font, b, rows))
              << "mode " << mode << ": U+" << std::hex << static_cast<int>(family[i]) << " and U+"
              << static_cast<int>(family[j]);
        }
      }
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
