#pragma once
// The machine the game was made for drew slowly enough for its pictures to be seen
// growing: the loading screen's outline and dots appearing one by one, the game
// screen's outline being drawn, the title screen's dots sprinkled over half a second.
// A host that shows the picture as it is drawn lets this much time pass for each
// drawing operation in a run of them with no key poll or clock read between, and once
// on the empty poll that follows drawing. A single change between two polls (the
// cross's step) costs only the poll's. A host for tests and tools does not pace.

namespace zed {

inline constexpr double drawingPace = 0.001;  // seconds per drawing operation

struct DrawingPace {
  bool afterDrawing = false;  // the last call of the game was a drawing operation
};

// On each change of the display: how long to let pass first.
double paceOnDrawing(DrawingPace& pace);

// On a key poll that finds no key waiting: how long to let pass (after showing what was drawn).
double paceOnEmptyPoll(DrawingPace& pace);

// On any other call (a poll that finds a key, a clock read, a tone): the run of drawing ends.
void paceOnOther(DrawingPace& pace);

}  // namespace zed
