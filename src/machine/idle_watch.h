#pragma once
// When the game can only repeat itself, so that a host may sleep instead of answering
// the same poll again and again.
//
// The game's next step depends only on the keys, the clock's tick and its own state.
// After a key poll that finds nothing, if nothing was drawn, printed or sounded and no
// random number was taken since the previous empty poll, and every clock read since
// then gave the same tick, the game will only do the same again until a key arrives or
// the clock ticks on (or, if it did not read the clock, until a key arrives). A loop
// that only reads the clock, with nothing else between the reads, likewise sees the
// same tick until the clock steps on. Nobody can tell a host that sleeps through such
// polls and reads from one that answers them all, and no key waits longer.

#include <optional>

namespace zed {

// What the game waits for when it can only repeat itself.
enum class Repetition {
  none,            // it may do something new on the next call: no sleeping
  untilKey,        // nothing but a key changes anything
  untilKeyOrTick,  // a key, or the clock's next step
};

// What happened since the last empty poll, and in the current run of clock reads.
struct IdleWatch {
  bool afterEmptyPoll = false;  // an empty poll began the current stretch
  bool active = false;          // something was drawn, printed, sounded or drawn at random since
  bool clockRead = false;       // the clock was read since
  bool tickChanged = false;     // and not every read gave the same tick
  long tick = 0;                // the tick of the last clock read
  int readsInARow = 0;          // clock reads with nothing else between, all of this tick
  // The game said that, keys apart, it does nothing new before this tick (0: it did not
  // say); it holds for the stretch in which it was said.
  long quietUntilTick = 0;
};

// Anything the game can see or that changes what it will do: drawing, text, a tone, a
// random number, a mode or window switch.
void noteActivity(IdleWatch& watch);

// A key poll that found a key.
void noteKeyTaken(IdleWatch& watch);

// A clock read that gave this tick.
void noteClockRead(IdleWatch& watch, long tick);

// A key poll that found nothing: what the game now waits for. The poll starts the next
// stretch.
Repetition noteEmptyPoll(IdleWatch& watch);

// The game does nothing new before `tick` unless a key arrives (its own reckoning of the
// clock's reads to come).
void noteQuietUntilTick(IdleWatch& watch, long tick);

// After an empty poll that waits untilKeyOrTick, at `tick`: the step of the clock to
// sleep until, the next one or a later one the game named.
long wakingTick(long quietUntilTick, long tick);

// Before a clock read: the reads before it, with nothing between, gave the same tick
// twice, so this one can only give it again until the clock steps on.
bool clockLoopRepeats(const IdleWatch& watch);

// For a host that sleeps in Host::wait on a real clock: how long it may sleep when
// the time of day is `timeOfDay` (for ever without a clock step; 0 or less when the step
// is due). It wakes a moment after the step, so that the next reading shows it, and
// never sleeps longer than the longest quiet a game names, a second and a bit (a longer
// wait means the time of day was set meanwhile).
double idleSeconds(std::optional<double> clockStep, double timeOfDay);

}  // namespace zed
