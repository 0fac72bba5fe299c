#pragma once
// The virtual time of the headless host: its clock, the keys and actions scripted for
// later and the stop time. A plain class, so that a sanitized build checks no dynamic
// type on each of the many small steps of a clock step.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "machine/key_buffer.h"
#include "machine/keycode.h"

namespace zed {

// Thrown from the host when the virtual clock reaches the stop time.
struct RunStopped {
  double at = 0;
};

// The repeats of a key held down: at `first`, `first + interval`, ... `count` of them.
struct KeyRepeats {
  double first = 0;
  double interval = 0;
  std::int64_t count = 0;
};

class HeadlessTimeline {
 public:
  explicit HeadlessTimeline(double startTimeOfDay) : startTimeOfDay_(startTimeOfDay) {}

  double now() const { return now_; }  // elapsed virtual seconds
  std::optional<double> stopAt() const { return stopAt_; }

  void typeKey(double at, KeyCode key);
  void holdKey(double at, KeyCode key, KeyRepeats repeats);
  void addAction(double at, std::function<void()> action);
  void setStop(double at);

  // The time of day at an elapsed time, 0 <= t < 86400.
  double timeOfDayAt(double elapsed) const;
  // The first elapsed time at which the clock shows the tick that begins at clockStep;
  // none when that step has already been passed.
  std::optional<double> elapsedAtClockStep(double clockStep) const;
  // Moves the clock forward to t (never back). Actions due on the way run in time order,
  // each with the clock at its own time and after the keys due by then have arrived in
  // `buffer` (none arrive without one). Throws RunStopped at the stop time.
  void advanceTo(double t, KeyBuffer* buffer);
  // Jumps to the first moment at which something can change: `until`, the next key, the
  // stop time, or an action that leaves a key in the buffer.
  void idleTo(double until, KeyBuffer& buffer);

 private:
  double firstAtTick(double at, long wanted) const;
  void deliver(KeyBuffer* buffer);
  void noteDue();  // works out dueAt_ again after a change to what is pending

  double startTimeOfDay_;  // local time of day at elapsed 0, in seconds
  double now_ = 0;
  std::optional<double> stopAt_;
  // A key typed, or the next repeat of one held: each repeat is made as the one before
  // arrives, so a long hold takes no room.
  struct PendingKey {
    KeyCode key;
    KeyRepeats repeats;
    std::int64_t nextRepeat = 0;
  };
  // In time order; keys of the same time in the order they were typed or held.
  using KeyOrder = std::pair<double, std::uint64_t>;
  std::map<KeyOrder, PendingKey> pendingKeys_;
  std::uint64_t keysTyped_ = 0;
  std::multimap<double, std::function<void()>> pendingActions_;
  // The earliest time of a pending key, a pending action or the stop: before it, the
  // clock only moves (the common case on every poll and clock read).
  double dueAt_ = std::numeric_limits<double>::infinity();
};

}  // namespace zed
