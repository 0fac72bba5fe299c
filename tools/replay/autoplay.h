#pragma once
// How the autoplayer steers the cross: the replay tool's `autoplay` command, and the
// scripted player of the game tests, which steers by the same rule.
#include <optional>

#include "machine/keycode.h"
#include "mapdata/map_point.h"

namespace zed::replay {

// The autoplayer types at most this often.
inline constexpr double autoplayInterval = 0.05;
// After this long the game takes the same arrow as a single step again: its window of
// 0.23 s plus more than a step of the 18.2 Hz clock.
inline constexpr double surelySlowAfter = 0.3;

// The arrow to type now that brings the cross from `cursor` nearer `goal` on one axis,
// x first; empty when the cross stands on the goal or the next arrow must wait.
// `lastKey` is the last key the game read; `sinceLastArrow` the seconds since the
// autoplayer typed its last arrow (none before its first). The same arrow again within
// 0.23 s moves 5 units, which brings the cross nearer only while 3 or more are left;
// closer than that the autoplayer waits until the step will be 1.
KeyCode autoplayArrow(MapPoint cursor, MapPoint goal, const KeyCode& lastKey, std::optional<double> sinceLastArrow);

// The same with taps, where every arrow moves `step` units however fast they follow:
// an axis counts as reached once a step would bring the cross no nearer.
KeyCode autoplayTapArrow(MapPoint cursor, MapPoint goal, int step, std::optional<double> sinceLastArrow);

}  // namespace zed::replay
