#include "headless_host.h"

#include <algorithm>
#include <cmath>

namespace zed {

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(options) {}

void HeadlessHost::typeKey(double at, KeyCode key) { pendingKeys_.emplace(at, std::move(key)); }

void HeadlessHost::at(double at, std::function<void()> action) { pendingActions_.emplace(at, std::move(action)); }

bool HeadlessHost::offersMode(int mode) const { return displayOffersMode(options_.display, mode); }

double HeadlessHost::timeOfDay() {
  ++clockReads_;
  advanceTo(now_ + options_.step, nullptr);
  const double t = std::fmod(options_.startTimeOfDay + now_, 86400.0);
  return t < 0 ? t + 86400.0 : t;
}

void HeadlessHost::collectKeys(KeyBuffer& buffer) {
  ++keyPolls_;
  advanceTo(now_ + options_.step, &buffer);
  if (pollHook_) pollHook_(buffer);
}

void HeadlessHost::waitUntil(double until, KeyBuffer& buffer) { advanceTo(std::max(now_, until), &buffer); }

void HeadlessHost::startTone(int frequency, double ticks, double seconds) {
  tones_.push_back({now_, frequency, ticks, seconds});
  if (toneHook_) toneHook_(tones_.back());
}

// Moves the clock forward to t. Actions due on the way run in time order, each with the
// clock at its own time and after the keys due by then have arrived; an action may
// schedule more, and may itself use the machine. The clock never passes the stop time.
void HeadlessHost::advanceTo(double t, KeyBuffer* buffer) {
  const bool stopping = options_.stopAt && t >= *options_.stopAt;
  if (stopping) t = *options_.stopAt;
  while (!pendingActions_.empty() && pendingActions_.begin()->first <= t) {
    auto due = pendingActions_.begin();
    now_ = std::max(now_, due->first);
    deliver(buffer);
    std::function<void()> action = std::move(due->second);
    pendingActions_.erase(due);  // before running, so it runs once even if it throws
    action();
  }
  now_ = std::max(now_, t);
  deliver(buffer);
  if (stopping) throw RunStopped{*options_.stopAt};
}

void HeadlessHost::deliver(KeyBuffer* buffer) {
  if (buffer == nullptr) return;
  while (!pendingKeys_.empty() && pendingKeys_.begin()->first <= now_) {
    auto due = pendingKeys_.begin();
    buffer->push(std::move(due->second));  // a full buffer drops the key
    pendingKeys_.erase(due);
  }
}

}  // namespace zed
