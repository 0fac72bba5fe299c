#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <limits>

namespace zed {

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(options), timeline_(options.startTimeOfDay) {
  if (options_.stopAt) timeline_.setStop(*options_.stopAt);
}

double HeadlessHost::timeOfDay() {
  ++clockReads_;
  timeline_.advanceTo(timeline_.now() + options_.step, nullptr);
  return timeline_.timeOfDayAt(timeline_.now());
}

void HeadlessHost::collectKeys(KeyBuffer& buffer) {
  ++keyPolls_;
  timeline_.advanceTo(timeline_.now() + options_.step, &buffer);
  if (pollHook_) pollHook_(buffer);
}

// A tone's wait lasts to its end. Any other jumps to the first moment at which
// something can change: the next key, the clock's next step, the stop time, or an
// action's time (an action may type keys, so the search goes on after it); with none of
// them ahead, it returns at once. It never sleeps through quiet steps, since the tests'
// hooks and the autoplayer type keys as the game polls; and a timed wait, which a key
// does not end, stops at the key all the same, as the game cannot tell.
void HeadlessHost::wait(const Wait& wait, KeyBuffer& buffer) {
  if (wait.until) {
    timeline_.advanceTo(std::max(timeline_.now(), *wait.until), &buffer);
    return;
  }
  ++idles_;
  double until = std::numeric_limits<double>::infinity();
  if (wait.clockStep) {
    const std::optional<double> at = timeline_.elapsedAtClockStep(*wait.clockStep);
    if (!at) return;
    until = *at;
  }
  timeline_.idleTo(until, buffer);
}

void HeadlessHost::startTone(int frequency, double ticks) {
  const ToneRecord tone{timeline_.now(), frequency, ticks, toneSeconds(ticks)};
  if (options_.keepTones) tones_.push_back(tone);
  if (toneHook_) toneHook_(tone);
}

}  // namespace zed
