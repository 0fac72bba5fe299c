/*
 * One flag carries the pace between calls: three drawings, then two empty polls, cost 0, 0.001,
 * 0.001, 0.001 and 0 seconds.
 */
#include "hosts/common/view/drawing_pace.h"

namespace zed {

double paceOnDrawing(DrawingPace& pace) {
  const bool inRun = pace.afterDrawing;
  pace.afterDrawing = true;
  return inRun ? drawingPace : 0;
}

double paceOnEmptyPoll(DrawingPace& pace) {
  const bool after = pace.afterDrawing;
  pace.afterDrawing = false;
  return after ? drawingPace : 0;
}

void paceOnOther(DrawingPace& pace) { pace.afterDrawing = false; }

}  // namespace zed
