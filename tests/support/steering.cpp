/*
 * Types at most one arrow a poll towards a goal that is worked out anew when the game's target
 * changes, unless aimAt() has fixed it.
 */
#include "support/steering.h"

#include "replay/autoplay.h"

namespace zed::testing {

namespace {

int sign(int v) { return v < 0 ? -1 : 1; }

}  // namespace

bool Steering::poll() {
  const GameState& game = rig_.game;
  if (!fixed_ && game.target != target_) {
    target_ = game.target;
    // With target x 300, cross x 500 and offset 10 the goal is x 310, and it stays there even if
    // the cross passes the target.
    goal_ = {static_cast<std::int16_t>(target_.x + sign(game.cursor.x - target_.x) * offsetX_),
             static_cast<std::int16_t>(target_.y + sign(game.cursor.y - target_.y) * offsetY_)};
  }
  if (game.cursor == goal_) return true;
  const double now = rig_.host.now();
  std::optional<double> sinceLastArrow;
  if (lastTypedAt_) sinceLastArrow = now - *lastTypedAt_;
  const KeyCode arrow = replay::autoplayArrow(game.cursor, goal_, game.lastKey, sinceLastArrow);
  if (arrow.empty()) return false;
  rig_.typeNow(arrow);
  lastTypedAt_ = now;
  return false;
}

}  // namespace zed::testing
