#include "fresh_game_screen.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "game/game_screen.h"
#include "platform/font.h"

namespace zed::fuzz {
namespace {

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
HeadlessOptions onCard(EmulatedDisplay display) {
  HeadlessOptions options;
  options.display = display;
  return options;
}
}  // namespace

FreshGameScreen::FreshGameScreen(EmulatedDisplay display) : host_(onCard(display)), screen_(host_), program_(screen_) {}

const Display* FreshGameScreen::drawnFor(const Program& played) {
  const BorderOutline& outline = played.map.outline;
  const BorderOutline& kept = program_.map.outline;
  if (mode_ != played.screen.display().mode || kept.latitude != outline.latitude ||
      kept.longitude != outline.longitude) {
    drawn_.clear();
    mode_ = -1;
    if (screen_.setMode(played.screen.display().mode) != 0) return nullptr;
    mode_ = played.screen.display().mode;
    program_.map.outline = outline;
  }
  auto found = drawn_.find(played.game.level);
  if (found == drawn_.end()) {
    drawGameScreen(program_, played.game.level);
    found = drawn_.emplace(played.game.level, screen_.display()).first;
  }
  return &found->second;
}

std::optional<std::string> FreshGameScreen::firstDifference(const Program& played) {
  const Display& shown = played.screen.display();
  const Display* drawn = drawnFor(played);
  if (drawn == nullptr) return "the fresh screen cannot set mode " + std::to_string(shown.mode);
  if (drawn->mode != shown.mode || drawn->width != shown.width || drawn->height != shown.height)
    return "the game ended in mode " + std::to_string(shown.mode) + describeState(played);

  // Whole screens compared at once first: a cell-by-cell or pixel-by-pixel walk, with
  // the fuzzer's instrumentation on every comparison, would cost more than the game.
  const Display* fresh = drawn;
  for (int row = 1; row <= textRows && shown.text != drawn->text; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t want = shown.charAt(row, column);
      if (want == drawn->charAt(row, column)) continue;
      if (!inGameField(row, column) || want == 0) {
        std::ostringstream out;
        out << "text cell " << row << "," << column << " holds " << int(want) << ", a fresh game screen "
            << int(drawn->charAt(row, column)) << describeState(played);
        return out.str();
      }
      // The character printed over the fresh screen: a character covers its cell, so
      // the cell printed on the checker's own screen is copied into the expected one.
      if (fresh == drawn) {
        expected_ = *drawn;
        fresh = &expected_;
      }
      screen_.moveTextCursor(row, column);
      screen_.printText(std::string(1, static_cast<char>(want)));
      const Font& font = fontForMode(shown.mode);
      const int left = (column - 1) * font.width, top = (row - 1) * font.height;
      const int width = std::min(font.width, shown.width - left);
      for (int y = top; y < std::min(top + font.height, shown.height) && width > 0; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * shown.width + left;
        std::copy_n(screen_.display().pixels.begin() + at, width, expected_.pixels.begin() + at);
      }
      expected_.text[static_cast<std::size_t>(row - 1) * textColumns + (column - 1)] = want;
    }
  }

  if (shown.pixels == fresh->pixels) return std::nullopt;
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (shown.pixel(x, y) != fresh->pixel(x, y) && differing++ == 0) firstX = x, firstY = y;
  if (differing == 0) return std::nullopt;
  std::ostringstream out;
  out << differing << " pixels differ from a fresh game screen, the first at pixel " << firstX << "," << firstY
      << describeState(played);
  return out.str();
}

}  // namespace zed::fuzz
