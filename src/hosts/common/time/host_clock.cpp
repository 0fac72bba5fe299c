/*
 * Turns a system clock reading into seconds since local midnight by splitting it into a whole
 * second, converted through the local time zone, and a fraction added afterwards. LocalTimeOfDay
 * keeps the converted second and repeats only the fraction while that second lasts.
 */
#include "hosts/common/time/host_clock.h"

#include <algorithm>
#include <ctime>

namespace zed {

namespace {

// Seconds since local midnight of a whole second; a leap second (tm_sec 60) stays in
// the last second of the day.
double wholeSecondOfDay(std::chrono::system_clock::time_point whole) {
  const std::time_t t = std::chrono::system_clock::to_time_t(whole);
  std::tm local{};
  localtime_r(&t, &local);
  return (local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);
}

double withFraction(double secondOfDay, std::chrono::system_clock::time_point now,
                    std::chrono::system_clock::time_point whole) {
  // The cap keeps the sum below 86400: the day's last second gives at most 86399.999999.
  const double fraction = std::chrono::duration<double>(now - whole).count();
  return secondOfDay + std::min(fraction, 0.999999);
}

}  // namespace

double localTimeOfDay(std::chrono::system_clock::time_point now) {
  const auto whole = std::chrono::floor<std::chrono::seconds>(now);
  return withFraction(wholeSecondOfDay(whole), now, whole);
}

double LocalTimeOfDay::read(std::chrono::system_clock::time_point now) {
  const auto whole = std::chrono::floor<std::chrono::seconds>(now);
  // The negative start value forces the first conversion, even if `whole` equals the initial
  // `second_`.
  if (whole != second_ || secondOfDay_ < 0) {
    second_ = whole;
    secondOfDay_ = wholeSecondOfDay(whole);
  }
  return withFraction(secondOfDay_, now, whole);
}

double localTimeOfDay() { return localTimeOfDay(std::chrono::system_clock::now()); }

}  // namespace zed
