#include "idle_watch.h"

namespace zed {

void noteActivity(IdleWatch& watch) {
  watch.active = true;
  watch.readsInARow = 0;
}

void noteKeyTaken(IdleWatch& watch) {
  // The game reacts to the key in ways a stretch cannot see; the next empty poll starts afresh.
  watch.afterEmptyPoll = false;
  watch.readsInARow = 0;
}

void noteClockRead(IdleWatch& watch, long tick) {
  if (watch.clockRead && tick != watch.tick) watch.tickChanged = true;
  watch.readsInARow = watch.readsInARow > 0 && tick == watch.tick ? watch.readsInARow + 1 : 1;
  watch.clockRead = true;
  watch.tick = tick;
}

Repetition noteEmptyPoll(IdleWatch& watch) {
  Repetition repetition = Repetition::none;
  if (watch.afterEmptyPoll && !watch.active && !watch.tickChanged)
    repetition = watch.clockRead ? Repetition::untilKeyOrTick : Repetition::untilKey;
  watch.afterEmptyPoll = true;
  watch.active = false;
  watch.clockRead = false;
  watch.tickChanged = false;
  watch.readsInARow = 0;
  return repetition;
}

bool clockLoopRepeats(const IdleWatch& watch) { return watch.readsInARow >= 2; }

}  // namespace zed
