#include "pc_clock.h"

#include <cmath>
#include <cstdint>

namespace zed {

long clockTick(double timeOfDay) {
  // fmod leaves a time already in range as it is; the test spares the call on every read.
  double t = (timeOfDay >= 0 && timeOfDay < 86400.0) ? timeOfDay : std::fmod(timeOfDay, 86400.0);
  if (!(t >= 0)) t = t < 0 ? t + 86400.0 : 0.0;  // negative times, and NaN as midnight
  auto ticks = static_cast<long>(std::floor(t * biosTicksPerDay / 86400.0));
  if (ticks >= biosTicksPerDay) ticks = biosTicksPerDay - 1;
  return ticks;
}

double clockTickStart(long tick) {
  if (tick <= 0) return 0;
  if (tick >= biosTicksPerDay) return 86400.0;
  // The product rounds, so step up to where the tick is really reached.
  double t = static_cast<double>(tick) * 86400.0 / biosTicksPerDay;
  while (clockTick(t) < tick) t = std::nextafter(t, 86400.0);
  for (double before = std::nextafter(t, 0.0); clockTick(before) >= tick; before = std::nextafter(t, 0.0)) t = before;
  return t;
}

float biosClockSeconds(double timeOfDay) {
  const std::int64_t ticks = clockTick(timeOfDay);
  // Hundredths of a second since midnight that the tick count stands for.
  const std::int64_t centi = ticks * 8640000 / biosTicksPerDay;
  const auto wholeSeconds = static_cast<std::int32_t>(centi / 100);
  const auto hundredths = static_cast<std::int32_t>(centi % 100);
  // ((h * 60 + m) * 60 + s) is the whole seconds again; the sum is taken in single precision.
  return static_cast<float>(wholeSeconds) + static_cast<float>(hundredths) / 100.0f;
}

}  // namespace zed
