#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/services/StandInServices.h"

using namespace hedgerow;

TEST(Services, TickDrivesTheServicesThatWaitAndAllShareOneJournal) {
  Log log;
  double realTime = 0;
  StandInServices services(log, [&] { return realTime; });
  services.Application().SetInternetReachable(true);
  services.Application().ServeText("https://example.com/policy.txt", "policy");

  services.Ads().Initialize(true);
  // The result is a shared handle, filled in by the later Tick rather than by this call.
  auto download = services.Application().DownloadText("https://example.com/policy.txt");
  services.Analytics().LogEvent("Splash_Started");
  realTime = 0.5;
  services.Tick();

  EXPECT_TRUE(services.Ads().IsInitialized());
  EXPECT_TRUE(download->done);
  EXPECT_EQ(download->text, "policy");
  std::set<std::string> seen;
  for (auto& e : services.Journal().Entries()) seen.insert(e.service);
  // A set, because only which services wrote matters here, not how often or in what order.
  EXPECT_EQ(seen, (std::set<std::string>{"ads", "analytics", "application"}));
  EXPECT_TRUE(services.Journal().Has("Notify", "InitializationSucceeded"));
  EXPECT_DOUBLE_EQ(services.Journal().Entries().back().realTime, 0.5);
  EXPECT_DOUBLE_EQ(services.Clock().UtcNow(), ServiceClock::DefaultEpoch + 0.5);
}
