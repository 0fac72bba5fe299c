#include "hosts/headless/headless_timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "machine/pc_clock.h"

namespace zed {

void HeadlessTimeline::typeKey(double at, KeyCode key) { holdKey(at, std::move(key), {}); }

void HeadlessTimeline::holdKey(double at, KeyCode key, KeyRepeats repeats) {
  pendingKeys_.emplace(KeyOrder{at, keysTyped_++}, PendingKey{std::move(key), repeats, 0});
  noteDue();
}

void HeadlessTimeline::addAction(double at, std::function<void()> action) {
  pendingActions_.emplace(at, std::move(action));
  noteDue();
}

void HeadlessTimeline::setStop(double at) {
  stopAt_ = at;
  noteDue();
}

void HeadlessTimeline::noteDue() {
  dueAt_ = std::numeric_limits<double>::infinity();
  if (!pendingKeys_.empty()) dueAt_ = pendingKeys_.begin()->first.first;
  if (!pendingActions_.empty()) dueAt_ = std::min(dueAt_, pendingActions_.begin()->first);
  if (stopAt_) dueAt_ = std::min(dueAt_, *stopAt_);
}

double HeadlessTimeline::timeOfDayAt(double elapsed) const {
  const double sum = startTimeOfDay_ + elapsed;
  // What fmod gives, without the call: the day's time itself, or after midnight the
  // difference, exact as the sum lies within a factor of two of a day.
  if (sum >= 0 && sum < 86400.0) return sum;
  if (sum >= 86400.0 && sum < 2 * 86400.0) return sum - 86400.0;
  const double t = std::fmod(sum, 86400.0);
  return t < 0 ? t + 86400.0 : t;
}

// The first virtual time at which the clock shows the tick that begins at clockStep;
// none when that step has already been passed.
std::optional<double> HeadlessTimeline::elapsedAtClockStep(double clockStep) const {
  double ahead = clockStep - timeOfDayAt(now_);
  if (ahead > 43200) ahead -= 86400;    // a step just before midnight, seen just after it
  if (ahead <= -43200) ahead += 86400;  // the next midnight, seen just before it
  if (ahead <= 0) return std::nullopt;
  const long wanted = clockTick(clockStep);
  return firstAtTick(now_ + ahead, wanted);
}

// The first of `at` and the 64 doubles above it at which the clock shows `wanted`, or
// the last of them. The sum with the start time rounds, so `at` itself may fall short.
double HeadlessTimeline::firstAtTick(double at, long wanted) const {
  constexpr int steps = 64;
  const double last = timeOfDayAt(doublesAway(at, steps));
  const double first = timeOfDayAt(at);
  if (startTimeOfDay_ + at >= 0 && last >= first) {
    // No midnight between them (the steps span far less than a day, so one would show as
    // a fall): the tick only grows from step to step, and the first step that reaches
    // `wanted` is found by halving.
    // Mostly `at` itself or the next double is that step: those two are tried first.
    const auto tickAt = [&](int n) { return clockTick(timeOfDayAt(doublesAway(at, n))); };
    int low = 0;
    long tick = tickAt(0);
    if (tick < wanted) tick = tickAt(low = 1);
    if (tick < wanted) {
      int high = steps;  // the first step with a tick >= wanted is in [low, high]
      for (low = 2; low < high;) {
        const int mid = (low + high) / 2;
        if (tickAt(mid) >= wanted) {
          high = mid;
        } else {
          low = mid + 1;
        }
      }
      if (low < steps) tick = tickAt(low);
    }
    return low < steps && tick == wanted ? doublesAway(at, low) : doublesAway(at, steps);
  }
  for (int i = 0; i < steps && clockTick(timeOfDayAt(at)) != wanted; ++i) at = doublesAway(at, 1);
  return at;
}

void HeadlessTimeline::idleTo(double until, KeyBuffer& buffer) {
  constexpr double never = std::numeric_limits<double>::infinity();
  for (;;) {
    double next = until;
    if (!pendingKeys_.empty()) next = std::min(next, pendingKeys_.begin()->first.first);
    if (stopAt_) next = std::min(next, *stopAt_);
    if (!pendingActions_.empty() && pendingActions_.begin()->first < next) {
      advanceTo(pendingActions_.begin()->first, &buffer);
      if (!buffer.empty()) return;
      continue;
    }
    if (next == never) return;
    advanceTo(std::max(now_, next), &buffer);
    return;
  }
}

// Moves the clock forward to t. Actions due on the way run in time order, each with the
// clock at its own time and after the keys due by then have arrived; an action may
// schedule more, and may itself use the machine. The clock never passes the stop time.
void HeadlessTimeline::advanceTo(double t, KeyBuffer* buffer) {
  if (std::max(now_, t) < dueAt_) {  // nothing falls due on the way
    now_ = std::max(now_, t);
    return;
  }
  const bool stopping = stopAt_ && t >= *stopAt_;
  if (stopping) t = *stopAt_;
  while (!pendingActions_.empty() && pendingActions_.begin()->first <= t) {
    auto due = pendingActions_.begin();
    now_ = std::max(now_, due->first);
    deliver(buffer);
    std::function<void()> action = std::move(due->second);
    pendingActions_.erase(due);  // before running, so it runs once even if it throws
    noteDue();
    action();
  }
  now_ = std::max(now_, t);
  deliver(buffer);
  if (stopping) throw RunStopped{*stopAt_};
}

void HeadlessTimeline::deliver(KeyBuffer* buffer) {
  if (buffer == nullptr) return;
  while (!pendingKeys_.empty() && pendingKeys_.begin()->first.first <= now_) {
    const auto due = pendingKeys_.begin();
    const std::uint64_t typed = due->first.second;
    PendingKey pending = std::move(due->second);
    pendingKeys_.erase(due);
    const KeyRepeats& repeats = pending.repeats;
    if (pending.nextRepeat < repeats.count) {
      // The next repeat keeps the place of its key among keys of the same time.
      const double at = repeats.first + static_cast<double>(pending.nextRepeat) * repeats.interval;
      pendingKeys_.emplace(KeyOrder{at, typed}, PendingKey{pending.key, repeats, pending.nextRepeat + 1});
    }
    buffer->push(std::move(pending.key));  // a full buffer drops the key
    noteDue();
  }
}

}  // namespace zed
