#pragma once
// The two clocks of the hosts that run on a real machine (the window, the page).
#include <chrono>
#include <ctime>

namespace zed {

// Seconds since local midnight, with fractions: 0 <= t < 86400.
double localTimeOfDay(std::chrono::system_clock::time_point now);
double localTimeOfDay();

// The end of a wait worked out at its start, on a clock that may step back (one set by
// hand or faked): a step back moves the end back with it, so that what is left never
// grows beyond what was left at the last reading.
class WaitEnd {
 public:
  WaitEnd(double now, double seconds) : end_(now + seconds), last_(now) {}
  // Seconds left at `now` (0 or less: the wait is over).
  double left(double now) {
    if (now < last_) end_ -= last_ - now;
    last_ = now;
    return end_ - now;
  }

 private:
  double end_;
  double last_;
};

// localTimeOfDay() for a host that reads it many times a second: the local time of a
// whole second is worked out once (in the page, each working-out asks the browser
// for its time zone).
class LocalTimeOfDay {
 public:
  double read(std::chrono::system_clock::time_point now);
  double read() { return read(std::chrono::system_clock::now()); }

 private:
  std::chrono::system_clock::time_point second_{};
  double secondOfDay_ = -1;
};

// Monotonic seconds since construction; safe to read from any thread.
class MonotonicClock {
 public:
  double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace zed
