#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "hosts/common/time/host_clock.h"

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
  if (zone != nullptr) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(WaitEnd, CountsDownOnAClockThatRunsOn) {
  WaitEnd end(100, 0.1);
  EXPECT_NEAR(end.left(100), 0.1, 1e-9);
  EXPECT_NEAR(end.left(100.04), 0.06, 1e-9);
  EXPECT_LE(end.left(100.1), 0);
  EXPECT_LT(end.left(700), 0);  // a step forward only ends the wait sooner
}

TEST(WaitEnd, NeverLastsLongerThanWorkedOutAtItsStartWhenTheClockStepsBack) {
  // Readings of a clock stepped back 600 s in the middle of a wait of 0.1 s (as one set
  // by hand or faked): what is left never grows, and the wait ends 0.1 s of running
  // clock after it began.
  WaitEnd end(100, 0.1);
  EXPECT_NEAR(end.left(100.04), 0.06, 1e-9);
  EXPECT_NEAR(end.left(-499.96), 0.06, 1e-9);
  EXPECT_NEAR(end.left(-499.93), 0.03, 1e-9);
  EXPECT_LE(end.left(-499.9), 1e-9);
  // Stepped back again after its end: it stays over.
  EXPECT_LE(end.left(-1000), 1e-9);
}

}  // namespace
}  // namespace zed
