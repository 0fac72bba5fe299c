/*
 * Compares the screen a game left with one drawn anew for the same mode, outline and level. Fresh
 * screens are cached by level, and the private screen also serves to render characters the game
 * wrote in its panel fields. Text is checked first, because the field cells that differ there
 * decide which cells are laid over the fresh pixels. Pixel rows are then compared whole, and only
 * a mismatch leads to the slower count of differing pixels.
 */
#include "fuzz/fresh_game_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

#include "game/game_screen.h"
#include "machine/fonts/font.h"

namespace zed::fuzz {
namespace {

// A run of text cells in one row; both end columns belong to it, so 67 to 77 is 11 cells.
struct Field {
  int row, first, last;
};
// The cells a game writes after drawGameScreen: time, score, prompt, place name.
constexpr std::array<Field, 4> gameFields = {{{5, 67, 77}, {8, 67, 77}, {20, 62, 70}, {22, 54, 78}}};

bool inGameField(int row, int column) {
  for (const Field& f : gameFields)
    if (row == f.row && column >= f.first && column <= f.last) return true;
  return false;
}

std::string describeState(const Program& p) {
  const GameState& g = p.game;
  std::ostringstream out;
  out << " (level " << g.level << ", cursor " << g.cursor.x << "," << g.cursor.y << ", target " << g.target.x << ","
      << g.target.y << ", escapeFlag " << g.escapeFlag << ", foundFlag " << g.foundFlag << ", timeLeft " << g.timeLeft
      << ", score " << g.score << ")";
  return out.str();
}

}  // namespace

namespace {
HeadlessOptions onCard(DisplayCard display) {
  HeadlessOptions options;
  options.display = display;
  return options;
}
}  // namespace

FreshGameScreen::FreshGameScreen(DisplayCard display) : host_(onCard(display)), screen_(host_), program_(screen_) {}

// The pointer leads into the cache and holds until a change of mode or outline clears it; adding
// another level does not move the entries of a std::map.
const Framebuffer* FreshGameScreen::drawnFor(const Program& played) {
  const BorderOutline& outline = played.map.outline;
  const BorderOutline& kept = program_.map.outline;
  if (mode_ != played.screen.display().mode || kept.latitude != outline.latitude ||
      kept.longitude != outline.longitude) {
    drawn_.clear();
    // Stays -1 if setMode fails, so the next call tries again instead of taking the empty cache as
    // valid for that mode.
    mode_ = -1;
    if (screen_.setMode(played.screen.display().mode) != 0) return nullptr;
    mode_ = played.screen.display().mode;
    program_.map.outline = outline;
  }
  auto found = drawn_.find(played.game.level);
  if (found == drawn_.end()) {
    drawGameScreen(program_, played.game.level);
    // The map keeps its own copy of the display, so characters printed on screen_ later do not
    // alter the cached screen.
    found = drawn_.emplace(played.game.level, screen_.display()).first;
  }
  return &found->second;
}

std::optional<std::string> FreshGameScreen::firstDifference(const Program& played) {
  const Framebuffer& shown = played.screen.display();
  const Framebuffer* drawn = drawnFor(played);
  if (drawn == nullptr) return "the fresh screen cannot set mode " + std::to_string(shown.mode);
  // Equal dimensions are a precondition for the row comparisons below, which use one width and
  // height for both screens.
  if (drawn->mode != shown.mode || drawn->width != shown.width || drawn->height != shown.height)
    return "the game ended in mode " + std::to_string(shown.mode) + describeState(played);

  // Whole screens compared at once first: a cell-by-cell or pixel-by-pixel walk, with
  // the fuzzer's instrumentation on every comparison, would cost more than the game.
  std::vector<std::pair<int, int>> printed;  // field cells the game wrote, as (row, column)
  // Equal text ends the loop at once and leaves the printed list empty.
  for (int row = 1; row <= textRows && shown.text != drawn->text; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t want = shown.charAt(row, column);
      if (want == drawn->charAt(row, column)) continue;
      // A differing cell is accepted only inside a field and with a character to print; a 0 there
      // is reported as a difference.
      if (!inGameField(row, column) || want == 0) {
        std::ostringstream out;
        out << "text cell " << row << "," << column << " holds " << int(want) << ", a fresh game screen "
            << int(drawn->charAt(row, column)) << describeState(played);
        return out.str();
      }
      // The character printed on the checker's own screen: a character covers its cell,
      // so that cell is what the fresh game screen shows once the game has written it.
      screen_.moveTextCursor(row, column);
      // screen_ may still show another level or characters from an earlier check, but only the
      // cells printed here are read back from it.
      screen_.printText(std::string(1, static_cast<char>(want)));
      printed.emplace_back(row, column);
    }
  }

  // Pixel row y of the fresh screen with the printed cells over it.
  const Font& font = fontForMode(shown.mode);
  const auto width = static_cast<std::size_t>(shown.width);
  // Every call refills row_, so the returned pointer is good only until the next call.
  const auto expectedRow = [&](int y) {
    const std::size_t start = static_cast<std::size_t>(y) * width;
    row_.assign(drawn->pixels.begin() + start, drawn->pixels.begin() + start + width);
    for (const auto& [row, column] : printed) {
      // Text rows count from 1 and pixel rows from 0: with a font 8 high, y 17 gives 17 / 8 + 1 =
      // row 3.
      if (y / font.height + 1 != row) continue;
      const std::size_t left = static_cast<std::size_t>(column - 1) * font.width;
      // Cuts the copy off at the right edge of the screen, should the last cell reach past it.
      const std::size_t cellWidth = std::min<std::size_t>(font.width, width - left);
      std::copy_n(screen_.display().pixels.begin() + start + left, cellWidth, row_.begin() + left);
    }
    return row_.data();
  };
  bool same = true;
  for (int y = 0; y < shown.height && same; ++y) {
    const std::uint8_t* want = drawn->pixels.data() + static_cast<std::size_t>(y) * width;
    // A row is rebuilt only if a printed cell crosses it; one match is enough, as expectedRow lays
    // in all the cells of that row.
    for (const auto& cell : printed) {
      if (y / font.height + 1 != cell.first) continue;
      want = expectedRow(y);
      break;
    }
    same = std::memcmp(shown.pixels.data() + static_cast<std::size_t>(y) * width, want, width) == 0;
  }
  if (same) return std::nullopt;

  // The quick pass stopped at the first unequal row, so this one starts over to count every
  // differing pixel and note the first in reading order.
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < shown.height; ++y) {
    const std::uint8_t* want = expectedRow(y);
    for (int x = 0; x < shown.width; ++x)
      if (shown.pixel(x, y) != want[x] && differing++ == 0) firstX = x, firstY = y;
  }
  std::ostringstream out;
  out << differing << " pixels differ from a fresh game screen, the first at pixel " << firstX << "," << firstY
      << describeState(played);
  return out.str();
}

}  // namespace zed::fuzz
