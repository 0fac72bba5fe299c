#include "headless_host.h"
// placeholder, replaced by the real implementation
namespace zed {
HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(options) {}
void HeadlessHost::typeKey(double at, KeyCode key) { pendingKeys_.emplace(at, std::move(key)); }
void HeadlessHost::at(double at, std::function<void()> action) { pendingActions_.emplace(at, std::move(action)); }
bool HeadlessHost::offersMode(int mode) const { return displayOffersMode(options_.display, mode); }
double HeadlessHost::timeOfDay() { now_ += options_.step; return options_.startTimeOfDay + now_; }
void HeadlessHost::collectKeys(KeyBuffer&) { now_ += options_.step; }
void HeadlessHost::waitUntil(double until, KeyBuffer&) { if (until > now_) now_ = until; }
void HeadlessHost::startTone(int frequency, double ticks, double seconds) { tones_.push_back({now_, frequency, ticks, seconds}); }
void HeadlessHost::advanceTo(double, KeyBuffer*) {}
void HeadlessHost::deliver(KeyBuffer*) {}
}  // namespace zed
