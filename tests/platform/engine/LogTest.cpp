/*
 * Writes lines to a log driven by a hand-moved clock, then overfills it to see that old lines go
 * and the newest stay.
 */
#include <gtest/gtest.h>

#include "platform/engine/History.h"
#include "platform/engine/Log.h"

using namespace hedgerow;

TEST(Log, KeepsLinesWithLevelsAndClock) {
  Log log;
  double now = 1.5;
  // The clock is read when a line is logged, so moving now to 2.0 stamps the second line with 2.0.
  log.SetClock([&] { return now; });
  log.Info("first");
  now = 2.0;
  log.Error("second");
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].level, LogLevel::Error);
  EXPECT_DOUBLE_EQ(lines[1].gameTime, 2.0);
  EXPECT_TRUE(log.HasLevel(LogLevel::Info, "first"));
  EXPECT_FALSE(log.HasLevel(LogLevel::Error, "first"));
  EXPECT_TRUE(log.Contains("eco"));
}

TEST(Log, KeepsTheLatestLinesSoMemoryStaysFlat) {
  Log log;
  for (int i = 0; i < 30000; ++i) log.Info("line " + std::to_string(i));
  EXPECT_LE(log.Count(), hedgerow::kHistoryLimit);
  EXPECT_EQ(log.Dropped() + log.Count(), 30000u);
  EXPECT_EQ(log.Lines().back().text, "line 29999");
  EXPECT_TRUE(log.Has("line 25000"));
  EXPECT_FALSE(log.Has("line 10"));
}
