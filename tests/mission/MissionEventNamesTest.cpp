/*
 * Pins the exact strings that MissionEventNames::Name builds from a mode, a level index, a chapter
 * index and a suffix. Both indices count from zero and appear one higher in the name. The first
 * test walks modes 0 to 9 through a table, and the second looks at small and two-digit numbers.
 */
#include <gtest/gtest.h>

#include "mission/MissionEventNames.h"

namespace hedgerow::test {
namespace {

struct NameCase {
  int mode;
  const char* started;    // free-mode words where the mode has them
  const char* completed;  // always numbered
};

TEST(MissionEventNaming, EveryModeWithTheCompletionException) {
  // Level index 2 (number 3); stored chapter index 5 (number 6).
  const NameCase cases[] = {
      {0, "Chapter_6_Level_3_Started", "Chapter_6_Level_3_Completed"},
      {1, "Chapter_6_Level_3_Started", "Chapter_6_Level_3_Completed"},
      {2, "Chapter_6_Level_3_Started", "Chapter_6_Level_3_Completed"},
      {3, "Chapter_6_Level_3_Started", "Chapter_6_Level_3_Completed"},
      {4, "Chapter_6_Level_3_Started", "Chapter_6_Level_3_Completed"},
      {5, "Chapter_Free_Zombie_Mode_Started", "Chapter_6_Level_3_Completed"},
      {6, "Chapter_Free_Civillian_Mode_Started", "Chapter_6_Level_3_Completed"},
      {7, "Chapter_4_Level_3_Started", "Chapter_4_Level_3_Completed"},
      {8, "Chapter_7_Level_3_Started", "Chapter_7_Level_3_Completed"},
      {9, "Chapter_8_Level_3_Started", "Chapter_8_Level_3_Completed"},
  };
  // Modes 7, 8 and 9 expect chapters 4, 7 and 8 although every row passes chapter index 5.
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    EXPECT_EQ(MissionEventNames::Name(c.mode, 2, 5, "_Started"), c.started);
    // Passing false makes modes 5 and 6 give the numbered name too.
    EXPECT_EQ(MissionEventNames::Name(c.mode, 2, 5, "_Completed", /*freeModeWords=*/false), c.completed);
  }
}

TEST(MissionEventNaming, NumbersArePlainDecimal) {
  EXPECT_EQ(MissionEventNames::Name(0, 0, 0, "_Failed"), "Chapter_1_Level_1_Failed");
  // Index 11 becomes 12, without padding.
  EXPECT_EQ(MissionEventNames::Name(1, 11, 1, "_Pause_Home"), "Chapter_2_Level_12_Pause_Home");
  EXPECT_EQ(MissionEventNames::Name(6, 11, 1, "_Pause_Home"), "Chapter_Free_Civillian_Mode_Pause_Home");
}

}  // namespace
}  // namespace hedgerow::test
