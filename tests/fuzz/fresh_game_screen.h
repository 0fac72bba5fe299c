#pragma once
// Checks that a game left no sprite behind: the played screen against a game screen
// drawn afresh, for the same level, on a second machine with the same map data.
#include <optional>
#include <string>

#include "game/program.h"
#include "platform/headless/headless_host.h"
#include "platform/screen.h"

namespace zed::fuzz {

class FreshGameScreen {
 public:
  explicit FreshGameScreen(EmulatedDisplay display);

  // The first difference between the played screen and a fresh game screen, or
  // nullopt when they agree. The panel fields that a game writes (time, score,
  // prompt, place name) first get on the fresh screen the characters the played
  // screen shows there; a field cell with a sprite left over it still differs.
  // Text anywhere else must match as drawn.
  std::optional<std::string> firstDifference(const Program& played);

  // Makes the next check start as a new checker would: the mode and the map are taken
  // again from the played program. A checker kept for many runs costs no new machine
  // (and screenful of pixels) for each of them.
  void startRun() { ready_ = false; }

 private:
  HeadlessHost host_;
  Screen screen_;
  Program program_;
  bool ready_ = false;
};

}  // namespace zed::fuzz
