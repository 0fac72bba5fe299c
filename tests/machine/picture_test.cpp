// Pictures of the display: the text screen drawn with its font, plain PBM and the grid.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hosts/headless/headless_host.h"
#include "machine/fonts/font.h"
#include "machine/picture.h"
#include "machine/screen.h"

namespace zed {
namespace {

TEST(Snapshot, TextScreenGridAndPicture) {
  HeadlessHost host;
  Screen screen(host);
  screen.moveTextCursor(2, 79);
  screen.printText("Hi");

  const std::string grid = gridText(screen.display());
  ASSERT_EQ(grid.size(), 25u * 81u);
  EXPECT_EQ(grid.substr(81, 81), std::string(78, ' ') + "Hi\n");

  // Mode 0 shows the grid in 9x16 cells; the cell of "H" holds exactly its glyph.
  const Picture picture = renderPicture(screen.display());
  const Font& font = fontForMode(0);
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < font.width; ++x) {
      const int lit = (font.row('H', y) >> (font.width - 1 - x)) & 1;
      EXPECT_EQ(picture.lit[static_cast<std::size_t>(16 + y) * 720 + 78 * 9 + x], lit) << x << "," << y;
    }
  }
}

TEST(Snapshot, PlainPbmKeepsLinesShort) {
  HeadlessHost host;
  Screen screen(host);
  screen.printText("PBM");
  const Picture picture = renderPicture(screen.display());
  std::istringstream in(pbmText(screen.display()));
  std::string magic, line, digits;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  EXPECT_EQ(magic, "P1");
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 400);
  std::getline(in, line);
  while (std::getline(in, line)) {
    EXPECT_LE(line.size(), 70u);
    digits += line;
  }
  ASSERT_EQ(digits.size(), picture.lit.size());
  for (std::size_t i = 0; i < digits.size(); ++i) ASSERT_EQ(digits[i] - '0', picture.lit[i]) << i;
}

}  // namespace
}  // namespace zed
