// The text grid of the Screen: cursor, wrap, scroll, number fields and the cells' pixels.
#include <gtest/gtest.h>

#include <string>

#include "hosts/headless/headless_host.h"
#include "machine/fonts/font.h"
#include "machine/screen.h"

namespace zed {
namespace {

// Counts how often the screen tells its host that the display changed.
struct CountingHost : HeadlessHost {
  // Only counts; the base class version is not called.
  void displayChanged() override { ++notices; }
  int notices = 0;
};

// Reads one row, counted from 1, as text. Code 0 is shown as a blank and trailing blanks are cut,
// so a row never written and a row of printed spaces both give "". A test that cares about
// trailing blanks cannot use this.
std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= textColumns; ++column) {
    const std::uint8_t ch = screen.display().charAt(row, column);
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The # signs set the field's width, and a minus sign takes one of the places. In four places -12
// becomes " -12"; in two places -10 does not fit, so % and the whole number are written and the
// row grows longer than the format.
TEST(PrintNumberField, ValueRightAlignedOrFlaggedWhenTooWide) {
  struct Case {
    const char* format;
    int value;
    const char* shown;
  };
  const Case cases[] = {
      {"Niveau: ##", 10, "Niveau: 10"},    {"Niveau: ##", 100, "Niveau: %100"},
      {"Tijd  : ###", 7, "Tijd  :   7"},   {"Score :####", -12, "Score : -12"},
      {"Niveau: ##", -10, "Niveau: %-10"}, {"Score :####", 32767, "Score :%32767"},
  };
  for (const Case& c : cases) {
    HeadlessHost host;
    Screen screen(host);
    // Starting at column 5 shows that the field begins at the cursor: the four cells before it
    // must stay blank.
    screen.moveTextCursor(3, 5);
    screen.printNumberField(c.format, c.value);
    EXPECT_EQ(rowText(screen, 3), std::string(4, ' ') + c.shown) << c.format << " " << c.value;
    EXPECT_EQ(screen.textRow(), 4);  // the line is ended
    EXPECT_EQ(screen.textColumn(), 1);
  }
}

TEST(PrintText, EndsTheLineFirstWhenTheTextDoesNotFit) {
  HeadlessHost host;
  Screen screen(host);
  screen.moveTextCursor(1, 75);
  screen.printText("123456");  // fits the six cells left exactly
  EXPECT_EQ(rowText(screen, 1), std::string(74, ' ') + "123456");
  screen.printText("x");  // the cursor stands past column 80: the next row
  EXPECT_EQ(rowText(screen, 2), "x");

  screen.moveTextCursor(3, 75);
  screen.printText("1234567");  // one too many: written whole on the next row
  // Row 3 stays empty because the line is ended before any character is written, not after the six
  // that would have fitted.
  EXPECT_EQ(rowText(screen, 3), "");
  EXPECT_EQ(rowText(screen, 4), "1234567");
  EXPECT_EQ(screen.textColumn(), 8);

  screen.moveTextCursor(6, 1);
  // 85 characters fit no row, so 80 fill row 6 and 5 go to row 7, leaving the cursor at column 6.
  const std::string longText(85, 'w');  // from column 1 the text wraps instead
  screen.printText(longText);
  EXPECT_EQ(rowText(screen, 6), std::string(80, 'w'));
  EXPECT_EQ(rowText(screen, 7), "wwwww");
  EXPECT_EQ(screen.textRow(), 7);
  EXPECT_EQ(screen.textColumn(), 6);
}

TEST(PrintText, EndingTheLastLineScrollsTheGrid) {
  HeadlessHost host;
  Screen screen(host);
  screen.moveTextCursor(1, 1);
  screen.printText("top");
  screen.moveTextCursor(25, 1);
  screen.printText(std::string(80, 'z'));  // the last cell of the screen: no scroll yet
  EXPECT_EQ(rowText(screen, 1), "top");
  // Ending the full last row moves the grid up by exactly one: the z row goes from 25 to 24, "top"
  // is lost, and the cursor stays on row 25.
  screen.printLine("");
  EXPECT_EQ(rowText(screen, 24), std::string(80, 'z'));
  EXPECT_EQ(rowText(screen, 25), "");
  EXPECT_EQ(rowText(screen, 1), "");
  EXPECT_EQ(screen.textRow(), 25);
  EXPECT_EQ(screen.textColumn(), 1);
}

TEST(MoveTextCursor, OutsideTheGridIsIllegal) {
  HeadlessHost host;
  Screen screen(host);
  // Each pair puts one coordinate a single step outside the grid and keeps the other legal, so
  // both limits of both coordinates are tested separately.
  const std::pair<int, int> outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}};
  for (const auto& [row, column] : outside) {
    EXPECT_THROW(screen.moveTextCursor(row, column), ScreenError) << row << "," << column;
  }
  screen.moveTextCursor(25, 80);
  EXPECT_EQ(screen.textRow(), 25);
  EXPECT_EQ(screen.textColumn(), 80);
}

TEST(PrintText, TellsTheHostOncePerCall) {
  CountingHost host;
  Screen screen(host);
  screen.printText("hello");
  EXPECT_EQ(host.notices, 1);
  // Empty text changes no cell, so the count must stay at 1.
  screen.printText("");
  EXPECT_EQ(host.notices, 1);
  screen.moveTextCursor(25, 1);
  // Writing the text and scrolling the grid happen in one call and must add one notice, not two;
  // moving the cursor adds none.
  screen.printLine("scrolls");
  EXPECT_EQ(host.notices, 2);
  screen.printNumberField("Niveau: ##", 3);
  EXPECT_EQ(host.notices, 3);
}

// The graphics modes: the cell's pixels under the text grid.
struct GraphicsCase {
  DisplayCard card;
  int mode;
};
// Each mode is paired with a card on which the tests expect setMode to return 0; they assert that
// before they draw.
const GraphicsCase graphicsModes[] = {{DisplayCard::cga, 2}, {DisplayCard::hercules, 3}};

HeadlessOptions cardOptions(DisplayCard card) {
  HeadlessOptions options;
  options.display = card;
  return options;
}

// Every lit pixel of the cell at (row, column), clipped to the screen, matches the glyph.
void expectCellShows(const Framebuffer& display, int row, int column, std::uint8_t ch) {
  const Font& font = fontForMode(display.mode);
  // The second condition stops at the bottom of the screen. In mode 3 the cells are 14 high and
  // row 25 starts at 336, so only 12 of its glyph rows are compared.
  for (int y = 0; y < font.height && (row - 1) * font.height + y < display.height; ++y) {
    for (int x = 0; x < font.width; ++x) {
      // The leftmost pixel is the highest of the font.width bits, so x = 0 shifts by font.width -
      // 1.
      const int lit = (font.row(ch, y) >> (font.width - 1 - x)) & 1;
      EXPECT_EQ(display.pixel((column - 1) * font.width + x, (row - 1) * font.height + y), lit)
          << "mode " << display.mode << " '" << ch << "' pixel " << x << "," << y;
    }
  }
}

// Answers instead of reporting a failure, so that a test can also demand a mismatch. Unlike
// expectCellShows it does not clip, so the cell must lie wholly on the screen.
bool cellShows(const Framebuffer& display, int row, int column, std::uint8_t ch) {
  const Font& font = fontForMode(display.mode);
  for (int y = 0; y < font.height; ++y)
    for (int x = 0; x < font.width; ++x)
      if (display.pixel((column - 1) * font.width + x, (row - 1) * font.height + y) !=
          ((font.row(ch, y) >> (font.width - 1 - x)) & 1))
        return false;
  return true;
}

TEST(PrintText, ReplacesTheWholeCellInGraphicsModes) {
  for (const GraphicsCase& c : graphicsModes) {
    HeadlessHost host(cardOptions(c.card));
    Screen screen(host);
    ASSERT_EQ(screen.setMode(c.mode), 0);
    // A reference, so the checks below see what is drawn after this line.
    const Framebuffer& d = screen.display();
    const Font& font = fontForMode(c.mode);
    // Lights the whole screen first: a blank then has something to erase, and a print that spills
    // out of its cell leaves a dark pixel.
    screen.fillBox({0, 0}, {static_cast<std::int16_t>(d.width - 1), static_cast<std::int16_t>(d.height - 1)}, 1);

    // The two cells cover x from 2 to 4 font widths and y from 1 to 2 font heights, upper ends
    // excluded. The four pixels tested below lie just outside, one on each side.
    screen.moveTextCursor(2, 3);
    screen.printText(" A");
    expectCellShows(d, 2, 3, ' ');  // a blank erases the cell
    expectCellShows(d, 2, 4, 'A');
    EXPECT_EQ(d.charAt(2, 4), 'A');
    // The neighbours stay lit.
    EXPECT_EQ(d.pixel(2 * font.width - 1, font.height), 1);
    EXPECT_EQ(d.pixel(4 * font.width, font.height), 1);
    EXPECT_EQ(d.pixel(2 * font.width, font.height - 1), 1);
    EXPECT_EQ(d.pixel(2 * font.width, 2 * font.height), 1);

    // Row 25 lies partly below the 348 rows of mode 3 and is cut off there.
    screen.moveTextCursor(25, 80);
    screen.printText("W");
    expectCellShows(d, 25, 80, 'W');
    // This pixel is directly above the cell of "W" and must keep the fill.
    EXPECT_EQ(d.pixel(d.width - 1, 24 * font.height - 1), 1);
  }
}

// A character printed again over its own glyph is left as drawn; one printed again
// after any drawing crossed its cell is drawn again.
TEST(PrintText, TheSameCharacterAgainRedrawsACellDrawnOver) {
  const auto at = [](int x, int y) { return Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
  struct Drawing {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the corner is passed
    // in since it depends on the mode's font.
    void (*draw)(Screen&, Point corner);
  };
  const Drawing drawings[] = {
      {"setPixel", [](Screen& s, Point p) { s.setPixel(p); }},
      {"drawLine",
       [](Screen& s, Point p) {
         s.drawLine({0, p.y}, {100, p.y});
       }},
      {"drawBox",
       [](Screen& s, Point p) {
         // The box ends at the corner of the cell, so that one pixel is all it shares with the
         // cell.
         s.drawBox({0, 0}, p);
       }},
      {"fillBox",
       [](Screen& s, Point p) {
         s.fillBox(p, {static_cast<std::int16_t>(p.x + 1), p.y});
       }},
      {"drawCircle", [](Screen& s, Point p) { s.drawCircle(p, 1); }},
      {"floodFill", [](Screen& s, Point p) { s.floodFill(p, 1, 1); }},
      {"xorSprite",
       [](Screen& s, Point p) {
         // The sprite is a lit block captured away from the cell. Combining it by xor flips pixels
         // whatever the glyph holds there, so the cell is sure to change.
         s.fillBox({300, 100}, {302, 102}, 1);
         s.xorSprite(p, s.captureSprite({300, 100}, {302, 102}));
       }},
  };
  for (const GraphicsCase& c : graphicsModes) {
    for (const Drawing& drawing : drawings) {
      // A new host and screen for each drawing keep the marks of one from reaching the next.
      HeadlessHost host(cardOptions(c.card));
      Screen screen(host);
      ASSERT_EQ(screen.setMode(c.mode), 0);
      const Font& font = fontForMode(c.mode);
      const Point corner = at(2 * font.width, font.height);  // the top left of the cell at row 2, column 3
      SCOPED_TRACE(drawing.name);
      screen.moveTextCursor(2, 3);
      screen.printText("A");
      screen.moveTextCursor(2, 3);
      screen.printText("A");
      EXPECT_TRUE(cellShows(screen.display(), 2, 3, 'A'));
      drawing.draw(screen, corner);
      // If the drawing left the cell unchanged, the last check would pass even when the final
      // print did nothing.
      ASSERT_FALSE(cellShows(screen.display(), 2, 3, 'A')) << "the drawing must cross the cell";
      screen.moveTextCursor(2, 3);
      screen.printText("A");
      EXPECT_TRUE(cellShows(screen.display(), 2, 3, 'A'));
    }
  }
}

TEST(PrintText, ScrollingMovesTheCellPixelsUp) {
  for (const GraphicsCase& c : graphicsModes) {
    HeadlessHost host(cardOptions(c.card));
    Screen screen(host);
    ASSERT_EQ(screen.setMode(c.mode), 0);
    const Framebuffer& d = screen.display();
    const int cell = fontForMode(c.mode).height;
    const int lastRowTop = 24 * cell;  // 192 in mode 2, 336 in mode 3
    // Lights only the part of row 25 that is on the screen, in columns 0 to 5, clear of the text
    // cursor at column 10.
    screen.fillBox({0, static_cast<std::int16_t>(lastRowTop)}, {5, static_cast<std::int16_t>(d.height - 1)}, 1);
    screen.moveTextCursor(25, 10);
    screen.printLine("");
    for (int y = 0; y < d.height; ++y) {
      // The lit band must move up by one cell and leave darkness behind. In mode 2 rows 192 to 199
      // go to 184 to 191; in mode 3 rows 336 to 347 go to 322 to 333, and 334 and 335 stay dark
      // because no pixels exist below 347 to fill them.
      const bool movedHere = y >= lastRowTop - cell && y < d.height - cell;
      EXPECT_EQ(d.pixel(3, y), movedHere ? 1 : 0) << "mode " << c.mode << " row " << y;
    }
  }
}

}  // namespace
}  // namespace zed
