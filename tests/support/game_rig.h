#pragma once
// A program started up with its map loaded, on which tests play single games by
// calling the game directly: keys typed at virtual times, a hook on every poll of
// the search loop, and the screen compared with the freshly drawn game screen.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/program.h"
#include "hosts/headless/headless_host.h"
#include "machine/screen.h"

namespace zed::testing {

struct TimedKey {
  double after;  // seconds after the first poll of the game
  KeyCode key;
};

struct GameRig {
  explicit GameRig(HeadlessOptions options = {});

  // As the main loop does before a game: escapeFlag 0, the level set, the game screen
  // drawn; remembers that screen for mapUnchanged().
  void prepare(int level);
  // prepare, then playGame.
  void play(int level);

  // Runs `each` before every poll of the search loop (replacing an earlier one).
  void onPoll(std::function<void()> each);
  // Types the keys at their times, counted from the first poll of the next game.
  void typeFromFirstPoll(std::vector<TimedKey> keys);
  // Types a key that the next poll reads.
  void typeNow(const KeyCode& key) { host.typeKey(host.now(), key); }

  // The text of a row of the grid (80 characters), and of `length` cells from a column.
  std::string row(int r) const;
  std::string cells(int r, int column, int length) const;

  // The map as drawn by prepare(), ignoring the text cells that a game rewrites (time,
  // score, prompt, place name): true when no cross, disc or other trace is left.
  bool mapUnchanged() const;
  // The pixels that differ from the freshly drawn game screen, outside those cells.
  std::vector<std::pair<int, int>> changedPixels() const;

  // The pixel rectangle of the 10-unit square centred on a map point.
  struct PixelBox {
    long left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  };
  PixelBox squareAround(MapPoint p) const;

  // The tones with this frequency started since the given index of the tone log.
  std::vector<ToneRecord> tonesAt(int frequency, std::size_t since = 0) const;

  HeadlessHost host;
  Screen screen;
  Program program;
  GameState& game;

 private:
  std::vector<std::uint8_t> masked(const Framebuffer& display) const;
  std::vector<std::uint8_t> fresh_;
};

int litPixels(const Sprite& sprite);

}  // namespace zed::testing
