#pragma once
// The program-wide state: created at start-up, alive until the program ends, and
// passed to every part of the program that needs it.
#include <cstdint>
#include <functional>

#include "game/assists.h"
#include "game/game_state.h"
#include "machine/screen.h"
#include "machine/sprite.h"
#include "mapdata/map_data.h"
#include "mapdata/map_pack.h"

namespace zed {

struct Program;

// The screen the program shows, for a host that tells it to someone who cannot see it
// (the page's screen reader). Nothing in the program reads it back.
enum class Shown : std::uint8_t { loading, title, instructions, levels, game, timeUp, anyKey, driverMessage };

// Observers for tests and tools; empty in the game itself.
struct ProgramHooks {
  std::function<void(const Program&)> loaded;      // after the loading screen
  std::function<void(const Program&)> searchPoll;  // before each key poll of the search loop
  std::function<void(const Program&)> gameEnded;   // each time playGame has returned
};

struct Program {
  explicit Program(Screen& s) : screen(s) {}
  Screen& screen;
  // The map pack to play instead of the built-in map, or none; the host keeps it alive
  // and the loading screen takes it into `map`.
  const MapPack* pack = nullptr;
  MapData map;
  Sprite crossSprite;  // the search cursor
  Sprite discSprite;   // the light that marks a place
  GameState game;
  Assists assists;  // none unless the player chose some
  std::int16_t modeError = 0;
  Shown shown = Shown::loading;  // a game from the first place named on
  ProgramHooks hooks;
};

}  // namespace zed
