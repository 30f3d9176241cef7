#include <gtest/gtest.h>

#include "platform/engine/Log.h"

using namespace hedgerow;

TEST(Log, KeepsLinesWithLevelsAndClock) {
  Log log;
  double now = 1.5;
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
