#include "pc_clock.h"

#include <cmath>
#include <cstdint>

namespace zed {

float biosClockSeconds(double timeOfDay) {
  double t = std::fmod(timeOfDay, 86400.0);
  if (!(t >= 0)) t = t < 0 ? t + 86400.0 : 0.0;  // negative times, and NaN as midnight
  auto ticks = static_cast<std::int64_t>(std::floor(t * biosTicksPerDay / 86400.0));
  if (ticks >= biosTicksPerDay) ticks = biosTicksPerDay - 1;
  // Hundredths of a second since midnight that the tick count stands for.
  const std::int64_t centi = ticks * 8640000 / biosTicksPerDay;
  const auto wholeSeconds = static_cast<std::int32_t>(centi / 100);
  const auto hundredths = static_cast<std::int32_t>(centi % 100);
  // ((h * 60 + m) * 60 + s) is the whole seconds again; the sum is taken in single precision.
  return static_cast<float>(wholeSeconds) + static_cast<float>(hundredths) / 100.0f;
}

}  // namespace zed
