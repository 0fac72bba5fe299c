#include "support/steering.h"

#include <cstdlib>

namespace zed::testing {

namespace {

int sign(int v) { return v < 0 ? -1 : 1; }

// Apart by this much on the host's clock, two arrows are read as single steps.
constexpr double singleStepGap = 0.35;

}  // namespace

bool Steering::poll() {
  const GameState& game = rig_.game;
  if (!fixed_ && game.target != target_) {
    target_ = game.target;
    goal_ = {static_cast<std::int16_t>(target_.x + sign(game.cursor.x - target_.x) * offsetX_),
             static_cast<std::int16_t>(target_.y + sign(game.cursor.y - target_.y) * offsetY_)};
  }
  const int dx = goal_.x - game.cursor.x;
  const int dy = goal_.y - game.cursor.y;
  if (dx == 0 && dy == 0) return true;

  const int remaining = dx != 0 ? dx : dy;
  const KeyCode& arrow = dx != 0 ? (dx > 0 ? keyRight : keyLeft) : (dy > 0 ? keyUp : keyDown);
  const bool mightBeFast = arrow == game.lastKey && rig_.host.now() - lastTypedAt_ < singleStepGap;
  if (std::abs(remaining) < 5 && mightBeFast) return false;
  rig_.typeNow(arrow);
  lastTypedAt_ = rig_.host.now();
  return false;
}

}  // namespace zed::testing
