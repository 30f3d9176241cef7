#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "CoreFixture.h"
#include "core/CustomAnalytics.h"

using namespace hedgerow;

namespace {
struct AnalyticsWorld : test::CoreWorld {
  AnalyticsStandIn& Analytics() { return StandIns().Analytics(); }
  // Returns a default event when nothing was recorded, so a missing event fails the name
  // comparison instead of calling back() on an empty list.
  AnalyticsEvent Last() {
    auto events = Analytics().Events();
    return events.empty() ? AnalyticsEvent{} : events.back();
  }
};
}  // namespace

TEST(CustomAnalytics, DesignEventsReplaceSpacesByUnderscores) {
  AnalyticsWorld w;
  CustomAnalytics::logDesignEvent("Main Menu Play");
  EXPECT_EQ(w.Last().name, "Main_Menu_Play");
  EXPECT_TRUE(w.Last().paramName.empty());
  // The monostate alternative means the event carries no parameter value at all, as opposed to a
  // zero or an empty text.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(w.Last().paramValue));
  EXPECT_TRUE(w.GetLog().Has("Analytics: Main_Menu_Play"));
}

TEST(CustomAnalytics, LevelEventsJoinLevelAndNumberWhateverTheWorld) {
  AnalyticsWorld w;
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing; each one picks the
    // overload with or without the leading world argument.
    void (*send)();
    const char* expected;
  };
  // Spaces in the level become underscores before the parts are joined: "Chapter 1 Level" and "5"
  // give level_started_Chapter_1_Level_5. The three-argument forms drop the world, so each pair
  // expects the same name.
  const Case cases[] = {
      {[] { CustomAnalytics::logLevelStarted("Chapter 1 Level", "5"); }, "level_started_Chapter_1_Level_5"},
      {[] { CustomAnalytics::logLevelStarted("Any World", "Chapter 1 Level", "5"); },
       "level_started_Chapter_1_Level_5"},
      {[] { CustomAnalytics::logLevelFailed("Chapter 2", "10"); }, "level_failed_Chapter_2_10"},
      {[] { CustomAnalytics::logLevelFailed("Other", "Chapter 2", "10"); }, "level_failed_Chapter_2_10"},
      {[] { CustomAnalytics::logLevelCompleted("Chapter Free Zombie Mode", "5"); },
       "level_completed_Chapter_Free_Zombie_Mode_5"},
      {[] { CustomAnalytics::logLevelCompleted("W", "Chapter Free Zombie Mode", "5"); },
       "level_completed_Chapter_Free_Zombie_Mode_5"},
      // The number is used as it is.
      {[] { CustomAnalytics::logLevelCompleted("L", "0 1"); }, "level_completed_L_0 1"},
  };
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ(w.Last().name, c.expected);
  }
}

TEST(CustomAnalytics, CurrencyAndItemEventsCarryTheirParameter) {
  AnalyticsWorld w;
  CustomAnalytics::spent_virtual_currency("Coins", 300);
  EXPECT_EQ(w.Last().name, "spend_virtual_currency");
  EXPECT_EQ(w.Last().paramName, "Coins");
  // std::get throws when the variant holds another type, so this also pins amounts to 64-bit
  // integers and, further down, item levels to text.
  EXPECT_EQ(std::get<std::int64_t>(w.Last().paramValue), 300);

  CustomAnalytics::earn_virtual_currency("Coins", 100);
  EXPECT_EQ(w.Last().name, "earn_virtual_currency");
  EXPECT_EQ(w.Last().paramName, "Coins");
  EXPECT_EQ(std::get<std::int64_t>(w.Last().paramValue), 100);

  CustomAnalytics::upgrade_item("Armor", "Level 3");
  EXPECT_EQ(w.Last().name, "item_updrade");
  EXPECT_EQ(w.Last().paramName, "Armor");
  EXPECT_EQ(std::get<std::string>(w.Last().paramValue), "Level 3");
}

TEST(CustomAnalytics, ServiceFailuresAreCaughtAndLogged) {
  AnalyticsWorld w;
  w.Analytics().SetFailing("sink unavailable");
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("Shop Opened"));
  EXPECT_NO_THROW(CustomAnalytics::logLevelStarted("Chapter_1", "1"));
  EXPECT_NO_THROW(CustomAnalytics::earn_virtual_currency("Coins", 1));
  EXPECT_NO_THROW(CustomAnalytics::upgrade_item("Gun", "1"));
  EXPECT_TRUE(w.GetLog().Has("Analytics: Error in Analytics: sink unavailable"));
  EXPECT_TRUE(w.Analytics().Events().empty());

  // The service refuses an empty name by itself; that is caught the same way.
  w.Analytics().SetFailing("");
  // Without this, the error lines logged above would satisfy the check below.
  w.GetLog().Clear();
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent(""));
  EXPECT_TRUE(w.GetLog().Contains("Analytics: Error in Analytics: "));
}

// The static starts at -1 and the store is read again for as long as the cached value is 1 or
// less. So 1 followed by a stored 0 yields 0, while 2 is kept and a later stored 0 is ignored.
TEST(CustomAnalytics, ConsentValueIsReadUntilAboveOne) {
  AnalyticsWorld w;
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);  // absent
  w.Store().SetInt("ConsentValue", 1);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
  w.Store().SetInt("ConsentValue", 0);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);  // 1 is not kept
  w.Store().SetInt("ConsentValue", 2);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
  w.Store().SetInt("ConsentValue", 0);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);  // kept from now on
  EXPECT_EQ(CustomAnalytics::ConsentValue, 2);
}
