#include "fresh_game_screen.h"

#include <array>
#include <sstream>

#include "game/game_screen.h"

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

std::optional<std::string> FreshGameScreen::firstDifference(const Program& played) {
  const Display& shown = played.screen.display();
  if (!ready_) {
    if (screen_.setMode(shown.mode) != 0) return "the fresh screen cannot set mode " + std::to_string(shown.mode);
    program_.map = played.map;
    ready_ = true;
  }
  drawGameScreen(program_, played.game.level);
  const Display& fresh = screen_.display();
  if (fresh.mode != shown.mode || fresh.width != shown.width || fresh.height != shown.height)
    return "the game ended in mode " + std::to_string(shown.mode) + describeState(played);

  // Whole screens compared at once first: a cell-by-cell or pixel-by-pixel walk, with
  // the fuzzer's instrumentation on every comparison, would cost more than the game.
  for (int row = 1; row <= textRows && shown.text != fresh.text; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t want = shown.charAt(row, column);
      if (want == fresh.charAt(row, column)) continue;
      if (!inGameField(row, column) || want == 0) {
        std::ostringstream out;
        out << "text cell " << row << "," << column << " holds " << int(want) << ", a fresh game screen "
            << int(fresh.charAt(row, column)) << describeState(played);
        return out.str();
      }
      screen_.moveTextCursor(row, column);
      screen_.printText(std::string(1, static_cast<char>(want)));
    }
  }

  if (shown.pixels == fresh.pixels) return std::nullopt;
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (shown.pixel(x, y) != fresh.pixel(x, y) && differing++ == 0) firstX = x, firstY = y;
  if (differing == 0) return std::nullopt;
  std::ostringstream out;
  out << differing << " pixels differ from a fresh game screen, the first at pixel " << firstX << "," << firstY
      << describeState(played);
  return out.str();
}

}  // namespace zed::fuzz
