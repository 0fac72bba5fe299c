#include "machine/pc_clock.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zed {

double doublesAway(double t, int n) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);
  bits += static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
  std::memcpy(&t, &bits, sizeof bits);
  return t;
}

long clockTick(double timeOfDay) {
  // fmod leaves a time already in range as it is; the test spares the call on every read.
  double t = (timeOfDay >= 0 && timeOfDay < 86400.0) ? timeOfDay : std::fmod(timeOfDay, 86400.0);
  if (!(t >= 0)) t = t < 0 ? t + 86400.0 : 0.0;  // negative times, and NaN as midnight
  // t is not negative here, so conversion, which cuts toward zero, is the floor.
  auto ticks = static_cast<long>(t * biosTicksPerDay / 86400.0);
  if (ticks >= biosTicksPerDay) ticks = biosTicksPerDay - 1;
  return ticks;
}

double clockTickStart(long tick) {
  if (tick <= 0) return 0;
  if (tick >= biosTicksPerDay) return 86400.0;
  // The product rounds, so step up to where the tick is really reached.
  double t = static_cast<double>(tick) * 86400.0 / biosTicksPerDay;
  while (clockTick(t) < tick) t = doublesAway(t, 1);
  for (double before = doublesAway(t, -1); clockTick(before) >= tick; before = doublesAway(t, -1)) t = before;
  return t;
}

float biosClockSeconds(double timeOfDay) { return biosClockSecondsAtTick(clockTick(timeOfDay)); }

float biosClockSecondsAtTick(long tick) {
  const std::int64_t ticks = tick;
  // Hundredths of a second since midnight that the tick count stands for.
  const std::int64_t centi = ticks * 8640000 / biosTicksPerDay;
  const auto wholeSeconds = static_cast<std::int32_t>(centi / 100);
  const auto hundredths = static_cast<std::int32_t>(centi % 100);
  // ((h * 60 + m) * 60 + s) is the whole seconds again; the sum is taken in single precision.
  return static_cast<float>(wholeSeconds) + static_cast<float>(hundredths) / 100.0f;
}

}  // namespace zed
