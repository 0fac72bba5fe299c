#include "hosts/common/host_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace zed {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

// The clock that works out each whole second once gives what working it out every
// time gives: read on through seconds, over a change to summer time and back, over
// midnight, and when the machine's clock is set back.
TEST(LocalTimeOfDay, ReadsAsTheClockWorkedOutEveryTime) {
  const char* zone = std::getenv("TZ");
  const std::string kept = zone != nullptr ? zone : "";
  setenv("TZ", "Europe/Amsterdam", 1);
  tzset();
  // 2026-03-29 00:59:58 UTC (summer time begins at 01:00 UTC), 2026-10-25 00:59:58 UTC
  // (it ends), 2026-12-24 22:59:58 UTC (local midnight).
  const system_clock::time_point starts[] = {system_clock::from_time_t(1774745998),
                                             system_clock::from_time_t(1792889998),
                                             system_clock::from_time_t(1798153198)};
  LocalTimeOfDay clock;
  for (const system_clock::time_point start : starts) {
    for (int step = 0; step < 20; ++step) {
      const system_clock::time_point now = start + milliseconds(step * 230);
      EXPECT_EQ(clock.read(now), localTimeOfDay(now)) << "step " << step;
    }
    const system_clock::time_point back = start - seconds(3600) + milliseconds(500);
    EXPECT_EQ(clock.read(back), localTimeOfDay(back)) << "set back an hour";
  }
  if (zone != nullptr) setenv("TZ", kept.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace zed
