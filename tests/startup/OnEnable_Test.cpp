/*
 * Checks that switching the Loading object on and off logs the matching analytics event and runs
 * the bindings of OnEnable_ and OnDisable_. Both components sit on that object and report to one
 * Tally, so its hits also give the order of the changes.
 */
#include "StartupFixture.h"
#include "startup/OnDisable_.h"
#include "startup/OnEnable_.h"

namespace hedgerow::startuptest {
namespace {

class OnEnableTest : public StartupTest {
 protected:
  void SetUp() override {
    Start(R"({"name": "Loading", "active": false, "components": [
                {"type": "OnEnable_", "m_MyEvent": [{"target": "@Log", "component": "Tally", "operation": "Hit",
                                                     "argument": "enabled"}]},
                {"type": "OnDisable_", "m_MyEvent": [{"target": "@Log", "component": "Tally", "operation": "Hit",
                                                      "argument": "disabled"}]}]},
             {"name": "Log", "components": [{"type": "Tally"}]})");
  }
  std::vector<std::string>& Hits() { return Get<Tally>("Log")->hits; }
};

TEST_F(OnEnableTest, LogsTheLoadingScreenAndRunsTheBindingsOnEachChange) {
  // Loading is inactive in the scene text, so building the scene must trigger neither component.
  EXPECT_TRUE(Hits().empty());
  SetActive("Loading", true);
  EXPECT_TRUE(Journal().Has("LogEvent", "Loading_Screen_Enabled"));
  EXPECT_EQ(Hits(), std::vector<std::string>{"enabled"});
  EXPECT_FALSE(Journal().Has("LogEvent", "Loading_Screen_Disabled"));

  SetActive("Loading", false);
  EXPECT_TRUE(Journal().Has("LogEvent", "Loading_Screen_Disabled"));
  EXPECT_EQ(Hits(), (std::vector<std::string>{"enabled", "disabled"}));

  SetActive("Loading", true);
  SetActive("Loading", false);
  EXPECT_EQ(Journal().Count("LogEvent", "Loading_Screen_Enabled"), 2u);
  EXPECT_EQ(Journal().Count("LogEvent", "Loading_Screen_Disabled"), 2u);
  // Two rounds of on and off give 2 x 2 = 4 hits: the bindings run on every change, not just the
  // first.
  EXPECT_EQ(Hits().size(), 4u);
}

}  // namespace
}  // namespace hedgerow::startuptest
