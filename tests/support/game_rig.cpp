/*
 * Starts a program on a headless host, plays single games on it and judges the screen against a
 * picture taken before the game. prepare() draws the game screen and keeps a masked copy in
 * fresh_; play() then runs the game, and mapUnchanged() and changedPixels() mask the current
 * display the same way and compare it with that copy. So prepare() or play() must come first:
 * until then fresh_ is empty.
 */
#include "support/game_rig.h"

#include <algorithm>
#include <memory>

#include "game/game_screen.h"
#include "game/search_loop.h"
#include "machine/picture.h"
#include "machine/world_window.h"
#include "shell/startup.h"

namespace zed::testing {

GameRig::GameRig(HeadlessOptions options) : host(options), screen(host), program(screen), game(program.game) {
  startUp(program);
  showLoadingScreen(program);
  // A game that never ends fails its test instead of hanging it.
  if (!options.stopAt) host.stopAt(host.now() + 1000);
}

void GameRig::prepare(int level) {
  game.escapeFlag = 0;
  game.level = static_cast<std::int16_t>(level);
  drawGameScreen(program, game.level);
  fresh_ = masked(screen.display());
}

void GameRig::play(int level) {
  prepare(level);
  playGame(program);
}

void GameRig::onPoll(std::function<void()> each) {
  program.hooks.searchPoll = [each = std::move(each)](const Program&) { each(); };
}

// The flag sits behind a shared_ptr because copies of a std::function copy its captures, and all
// of them must see that the keys were typed. A second game types nothing until this is called
// again.
void GameRig::typeFromFirstPoll(std::vector<TimedKey> keys) {
  auto typed = std::make_shared<bool>(false);
  onPoll([this, typed, keys = std::move(keys)] {
    if (*typed) return;
    *typed = true;
    for (const TimedKey& k : keys) host.typeKey(host.now() + k.after, k.key);
  });
}

std::string GameRig::row(int r) const { return cells(r, 1, textColumns); }

std::string GameRig::cells(int r, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    const std::uint8_t ch = screen.display().charAt(r, c);
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return text;
}

std::vector<std::uint8_t> GameRig::masked(const Framebuffer& display) const {
  std::vector<std::uint8_t> pixels = display.pixels;
  const int cellWidth = display.width / textColumns;
  const int cellHeight = display.height / textRows;
  // The panel fields and the announcement texts, all right of column 53.
  for (int r : {5, 8, 20, 22}) {
    // Rows count from 1: in a 640x200 picture a cell is 8x8, so row 5 clears y 32 to 39, from x
    // 424 on.
    for (int y = (r - 1) * cellHeight; y < r * cellHeight; ++y) {
      for (int x = 53 * cellWidth; x < display.width; ++x)
        pixels[static_cast<std::size_t>(y) * display.width + x] = 0;
    }
  }
  return pixels;
}

bool GameRig::mapUnchanged() const { return masked(screen.display()) == fresh_; }

std::vector<std::pair<int, int>> GameRig::changedPixels() const {
  const std::vector<std::uint8_t> now = masked(screen.display());
  const int width = screen.display().width;
  std::vector<std::pair<int, int>> changed;
  for (std::size_t i = 0; i < now.size() && i < fresh_.size(); ++i) {
    if (now[i] != fresh_[i]) changed.emplace_back(static_cast<int>(i % width), static_cast<int>(i / width));
  }
  return changed;
}

// The corners are sorted after mapping, since a window with y upward turns the larger map y into
// the smaller pixel y. A window must be in force.
GameRig::PixelBox GameRig::squareAround(MapPoint p) const {
  const WorldWindow& w = *screen.window();
  const long x1 = mapX(w, p.x - 5), x2 = mapX(w, p.x + 5);
  const long y1 = mapY(w, p.y - 5), y2 = mapY(w, p.y + 5);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

std::vector<ToneRecord> GameRig::tonesAt(int frequency, std::size_t since) const {
  std::vector<ToneRecord> found;
  const auto& log = host.tones();
  for (std::size_t i = since; i < log.size(); ++i) {
    if (log[i].frequency == frequency) found.push_back(log[i]);
  }
  return found;
}

// Sums the values, which gives a count as long as a lit pixel is stored as 1.
int litPixels(const Sprite& sprite) {
  int lit = 0;
  for (std::uint8_t p : sprite.pixels) lit += p;
  return lit;
}

}  // namespace zed::testing
