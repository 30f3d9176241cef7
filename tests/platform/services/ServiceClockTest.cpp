/*
 * Checks the clock that adds an epoch to the engine's real time, prints UTC times and lends other
 * threads the last time sampled. The time source is a lambda over a local variable, so a test
 * moves time by assigning to it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/services/ServiceClock.h"

using hedgerow::ServiceClock;

TEST(ServiceClock, UtcNowIsTheEpochPlusRealTime) {
  double t = 0;
  ServiceClock clock([&] { return t; });
  EXPECT_DOUBLE_EQ(clock.UtcNow(), ServiceClock::DefaultEpoch);
  t = 90.5;
  EXPECT_DOUBLE_EQ(clock.RealTime(), 90.5);
  EXPECT_DOUBLE_EQ(clock.UtcNow(), ServiceClock::DefaultEpoch + 90.5);
  clock.SetEpoch(1000);
  EXPECT_DOUBLE_EQ(clock.UtcNow(), 1090.5);
}

TEST(ServiceClock, FormatsUtcTimes) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {ServiceClock::DefaultEpoch, "2024-01-01T00:00:00Z"},
      {ServiceClock::DefaultEpoch + 3723.25, "2024-01-01T01:02:03.250Z"},
      {ServiceClock::DefaultEpoch + 59.9996, "2024-01-01T00:01:00Z"},
      {0, "1970-01-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},
  };
  // 3723.25 s is 1 h 2 min 3.25 s; 59.9996 s rounds to 60.000 and must carry into the minute, not
  // print as second 60.
  for (auto& c : cases) EXPECT_EQ(ServiceClock::FormatUtc(c.seconds), c.text) << c.seconds;
}

TEST(ServiceClock, OtherThreadsSeeTheTimeLastReadOnTheMainThread) {
  double t = 5;
  int reads = 0;
  ServiceClock clock([&] {
    ++reads;
    return t;
  });
  clock.Sample();
  int readsBefore = reads;
  t = 9;  // the engine stepped, but nobody on the main thread has looked yet
  double seen = -1;
  std::thread worker([&] { seen = clock.RealTime(); });
  // Joining first makes the worker's write to seen visible here.
  worker.join();
  EXPECT_DOUBLE_EQ(seen, 5);
  EXPECT_EQ(reads, readsBefore) << "the worker must not call into the engine's clock";
  clock.Sample();
  std::thread later([&] { seen = clock.UtcNow() - clock.Epoch(); });
  later.join();
  EXPECT_DOUBLE_EQ(seen, 9);
}
