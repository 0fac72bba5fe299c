#pragma once
// Checks that a game left no sprite behind: the played screen against a game screen
// drawn afresh, for the same level, on a second machine with the same outline.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/program.h"
#include "hosts/headless/headless_host.h"
#include "machine/screen.h"

namespace zed::fuzz {

class FreshGameScreen {
 public:
  explicit FreshGameScreen(DisplayCard display);

  // The first difference between the played screen and a fresh game screen, or
  // nullopt when they agree. The panel fields that a game writes (time, score,
  // prompt, place name) first get on the fresh screen the characters the played
  // screen shows there; a field cell with a sprite left over it still differs.
  // Text anywhere else must match as drawn.
  std::optional<std::string> firstDifference(const Program& played);

 private:
  // The fresh game screen of a level, drawn once for the mode and outline in force and
  // kept: a checker kept for many runs draws each level's screen only once.
  const Framebuffer* drawnFor(const Program& played);

  HeadlessHost host_;
  Screen screen_;
  Program program_;
  int mode_ = -1;                     // the mode of the screens drawn so far
  std::map<int, Framebuffer> drawn_;  // by level
  std::vector<std::uint8_t> row_;     // a row of the fresh screen with the played fields over it
};

}  // namespace zed::fuzz
