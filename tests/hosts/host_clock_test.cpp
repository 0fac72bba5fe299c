// The clocks of the hosts on a real machine: the end of a wait on a clock that may step.
#include <gtest/gtest.h>

#include "hosts/common/host_clock.h"

namespace zed {
namespace {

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

TEST(LocalTimeOfDay, LiesWithinTheDay) {
  for (const auto offset : {0, 3600, 86399, 86400, 86401, 40000000}) {
    const double t = localTimeOfDay(std::chrono::system_clock::time_point{} + std::chrono::seconds(offset) +
                                    std::chrono::milliseconds(999));
    EXPECT_GE(t, 0) << offset;
    EXPECT_LT(t, 86400) << offset;
  }
}

}  // namespace
}  // namespace zed
