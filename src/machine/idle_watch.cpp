/*
 * Judges, one stretch between empty polls at a time, whether the game could have met anything new.
 * The note functions record events in a shared IdleWatch; noteEmptyPoll reads those flags and then
 * resets them for the next stretch, while clockLoopRepeats looks only at the current run of clock
 * reads. idleSeconds turns a clock step into a length of sleep.
 */
#include "machine/idle_watch.h"

#include <algorithm>
#include <limits>

namespace zed {

void noteActivity(IdleWatch& watch) {
  watch.active = true;
  watch.readsInARow = 0;
  watch.quietUntilTick = 0;
}

void noteKeyTaken(IdleWatch& watch) {
  // The game reacts to the key in ways a stretch cannot see; the next empty poll starts afresh.
  watch.afterEmptyPoll = false;
  watch.readsInARow = 0;
  watch.quietUntilTick = 0;
}

void noteQuietUntilTick(IdleWatch& watch, long tick) { watch.quietUntilTick = tick; }

long wakingTick(long quietUntilTick, long tick) { return std::max(quietUntilTick, tick + 1); }

void noteClockRead(IdleWatch& watch, long tick) {
  // Compares with the previous read's tick, so it must come before watch.tick is overwritten.
  if (watch.clockRead && tick != watch.tick) watch.tickChanged = true;
  // Reads at ticks 7, 7, 8 count 1, 2, 1.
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
  watch.quietUntilTick = 0;
  return repetition;
}

bool clockLoopRepeats(const IdleWatch& watch) { return watch.readsInARow >= 2; }

double idleSeconds(std::optional<double> clockStep, double timeOfDay) {
  if (!clockStep) return std::numeric_limits<double>::infinity();
  double ahead = *clockStep - timeOfDay;
  // A step at 86399.99 seen at 0.01 is 86399.98 ahead, which becomes -0.02: already due.
  if (ahead > 43200) ahead -= 86400;  // a step just before midnight, seen just after it
  if (ahead <= -43200) ahead += 86400;
  if (ahead <= 0) return 0;
  constexpr double margin = 0.0005;
  constexpr double longestSleep = 1.5;
  return std::min(ahead, longestSleep) + margin;
}

}  // namespace zed
