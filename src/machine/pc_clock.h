#pragma once
// The clock reading of a PC: the time of day as the BIOS counts it, in whole timer ticks.

namespace zed {

inline constexpr long biosTicksPerDay = 1573040;  // the timer ticks between two midnights

// The whole timer ticks since midnight at this time of day (seconds since midnight),
// 0 to biosTicksPerDay - 1. Values outside 0 <= t < 86400 are first brought into that
// range; NaN counts as midnight.
long clockTick(double timeOfDay);

// The double n places above a positive finite time (below it for negative n), as
// std::nextafter applied n times gives it: clock steps are found to the last bit.
double doublesAway(double t, int n);

// The time of day at which this tick begins: the first moment clockTick gives it (or a
// later one). clockTickStart(biosTicksPerDay) is 86400, the next midnight.
double clockTickStart(long tick);

// The time of day quantised to whole ticks since midnight, turned into hours, minutes,
// seconds and hundredths, and read back as ((h * 60 + m) * 60 + s) + hundredths / 100
// in single precision.
float biosClockSeconds(double timeOfDay);

// The same reading for a tick count already worked out: biosClockSeconds(t) is
// biosClockSecondsAtTick(clockTick(t)).
float biosClockSecondsAtTick(long tick);

}  // namespace zed
