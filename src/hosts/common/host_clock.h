#pragma once
// The two clocks of the hosts that run on a real machine (the window, the page).
#include <chrono>

namespace zed {

// Seconds since local midnight, with fractions: 0 <= t < 86400.
double localTimeOfDay(std::chrono::system_clock::time_point now);
double localTimeOfDay();

// Monotonic seconds since construction; safe to read from any thread.
class MonotonicClock {
 public:
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace zed
