#pragma once
// A scripted player for the search loop: before a poll it types the arrow that brings
// the cross towards a goal near the target, along x first and then along y.
#include "support/game_rig.h"

namespace zed::testing {

class Steering {
 public:
  // The goal lies `offsetX`, `offsetY` units (0 or more) from the target on the side
  // from which the cross comes, so the cross approaches it from outside and only
  // ever gets nearer to the target on the way.
  explicit Steering(GameRig& rig, int offsetX = 0, int offsetY = 0) : rig_(rig), offsetX_(offsetX), offsetY_(offsetY) {}

  // Types the next arrow, if one is due. Far from the goal the arrows follow each other
  // at once (fast steps of 5); within 5 units they are spaced for single steps.
  // Returns true when the cross stands on the goal.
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
  double lastTypedAt_ = -1;
  bool fixed_ = false;
};

}  // namespace zed::testing
