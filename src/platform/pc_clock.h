#pragma once
// The clock reading of a PC: the time of day as the BIOS counts it, in whole timer ticks.

namespace zed {

inline constexpr long biosTicksPerDay = 1573040;  // the timer ticks between two midnights

// The time of day (seconds since midnight) quantised to whole BIOS ticks since midnight,
// turned into hours, minutes, seconds and hundredths, and read back as
// ((h * 60 + m) * 60 + s) + hundredths / 100 in single precision. Values outside
// 0 <= t < 86400 are first brought into that range.
float biosClockSeconds(double timeOfDay);

}  // namespace zed
