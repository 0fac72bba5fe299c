/*
 * Picks the next arrow towards a goal, or an empty key when none should be typed now. Neither
 * function keeps state: all timing comes in through the arguments, and x is settled before y.
 */
#include "replay/autoplay.h"

#include <cstdlib>

namespace zed::replay {

KeyCode autoplayArrow(MapPoint cursor, MapPoint goal, const KeyCode& lastKey, std::optional<double> sinceLastArrow) {
  if (sinceLastArrow && *sinceLastArrow < autoplayInterval) return {};
  const int dx = goal.x - cursor.x, dy = goal.y - cursor.y;
  if (dx == 0 && dy == 0) return {};
  const int distance = dx != 0 ? std::abs(dx) : std::abs(dy);
  const KeyCode& arrow = dx != 0 ? (dx > 0 ? keyRight : keyLeft) : (dy > 0 ? keyUp : keyDown);
  const bool maybeFast = arrow == lastKey && sinceLastArrow && *sinceLastArrow < surelySlowAfter;
  // With 2 left, a fast move of 5 would end 3 past the goal.
  if (distance < 3 && maybeFast) return {};
  return arrow;
}

KeyCode autoplayTapArrow(MapPoint cursor, MapPoint goal, int step, std::optional<double> sinceLastArrow) {
  if (sinceLastArrow && *sinceLastArrow < autoplayInterval) return {};
  const int dx = goal.x - cursor.x, dy = goal.y - cursor.y;
  // A step nears the goal while more than half of it is left.
  const auto worth = [step](int d) { return 2 * std::abs(d) > step; };
  // With step 5, 3 left is worth an arrow (6 > 5), 2 left is not.
  if (worth(dx)) return dx > 0 ? keyRight : keyLeft;
  if (worth(dy)) return dy > 0 ? keyUp : keyDown;
  return {};
}

}  // namespace zed::replay
