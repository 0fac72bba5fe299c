#include "pc_clock.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zed {

namespace {

// The neighbours of a positive finite double, as std::nextafter gives them, without the
// library call: the next bit pattern up or down.
double nextDoubleUp(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  ++bits;
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

double nextDoubleDown(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  --bits;
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

}  // namespace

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
  while (clockTick(t) < tick) t = nextDoubleUp(t);
  for (double before = nextDoubleDown(t); clockTick(before) >= tick; before = nextDoubleDown(t)) t = before;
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
