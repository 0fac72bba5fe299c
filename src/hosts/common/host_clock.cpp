#include "hosts/common/host_clock.h"

#include <algorithm>
#include <ctime>

namespace zed {

double localTimeOfDay(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto whole = floor<seconds>(now);
  const std::time_t t = system_clock::to_time_t(whole);
  std::tm local{};
  localtime_r(&t, &local);
  const double fraction = duration<double>(now - whole).count();
  // A leap second (tm_sec 60) stays in the last second of the day.
  const int second = std::min(local.tm_sec, 59);
  return (local.tm_hour * 60 + local.tm_min) * 60 + second + std::min(fraction, 0.999999);
}

double localTimeOfDay() { return localTimeOfDay(std::chrono::system_clock::now()); }

}  // namespace zed
