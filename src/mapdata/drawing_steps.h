#pragma once
// The window and the page draw at the old machine's pace, one drawing operation at a
// time, and a map pack may hold a hundred times the built-in map's outline points and
// places. A pack's drawing is grouped into at most as many changes of the display as
// the built-in map's, so it shows as growing and in no more time, whatever its size.
#include <cstddef>

#include "machine/screen.h"

namespace zed {

// Calls draw(i) for i from 0 to count - 1 as at most `steps` changes of the display,
// the drawings spread evenly over them. Up to `steps` drawings each stay a change of
// their own, exactly as without grouping. More are grouped into a quarter fewer changes
// than `steps`: the time saved covers the drawing's own work, which grows with the
// count, and what the page spends on each step beyond its pace (its timers and
// presents), so a large pack still shows in no more time than the built-in map.
inline std::size_t groupedSteps(std::size_t steps) { return steps - steps / 4; }

template <class Draw>
void drawInSteps(Screen& screen, std::size_t count, std::size_t steps, Draw draw) {
  if (count <= steps) {
    for (std::size_t i = 0; i < count; ++i) draw(i);
    return;
  }
  steps = groupedSteps(steps);
  for (std::size_t step = 0; step < steps; ++step) {
    const std::size_t from = count * step / steps, to = count * (step + 1) / steps;
    screen.beginChangeGroup();
    for (std::size_t i = from; i < to; ++i) draw(i);
    screen.endChangeGroup();
  }
}

}  // namespace zed
