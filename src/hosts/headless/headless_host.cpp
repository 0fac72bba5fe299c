#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <limits>

namespace zed {

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(options), timeline_(options.startTimeOfDay) {
  if (options_.stopAt) timeline_.setStop(*options_.stopAt);
}

bool HeadlessHost::offersMode(int mode) const { return displayOffersMode(options_.display, mode); }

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

void HeadlessHost::waitUntil(double until, KeyBuffer& buffer) {
  timeline_.advanceTo(std::max(timeline_.now(), until), &buffer);
}

// Jumps to the first moment at which something can change: the next key, the clock's
// next step, the stop time, or an action's time (an action may type keys, so the
// search goes on after it). With none of them ahead, it returns at once.
void HeadlessHost::idleUntil(std::optional<double> clockStep, KeyBuffer& buffer) {
  ++idles_;
  double until = std::numeric_limits<double>::infinity();
  if (clockStep) {
    const std::optional<double> at = timeline_.elapsedAtClockStep(*clockStep);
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
