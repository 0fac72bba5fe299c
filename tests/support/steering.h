#pragma once
// A scripted player for the search loop: before a poll it types the arrow that the
// replay tool's autoplayer would type to bring the cross towards a goal, by the same
// rule (replay/autoplay.h): x first, then y, fast steps far off and single steps near.
#include <optional>

#include "support/game_rig.h"

namespace zed::testing {

class Steering {
 public:
  // The goal lies `offsetX`, `offsetY` units (0 or more) from the target on the side
  // from which the cross comes.
  explicit Steering(GameRig& rig, int offsetX = 0, int offsetY = 0)
      : rig_(rig), offsetX_(offsetX), offsetY_(offsetY) {}

  // Types the next arrow, if one is due. Returns true when the cross stands on the goal.
  bool poll();
  // From now on steers to this fixed point instead, whatever the target.
  void aimAt(MapPoint goal) {
    goal_ = goal;
    fixed_ = true;
  }

  MapPoint goal() const { return goal_; }

 private:
  GameRig& rig_;
  int offsetX_, offsetY_;
  MapPoint target_{-1, -1};
  MapPoint goal_{};
  std::optional<double> lastTypedAt_;
  bool fixed_ = false;
};

}  // namespace zed::testing
