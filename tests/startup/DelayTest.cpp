/*
 * Checks that a Delay component shows its button 2.5 game seconds after its object was last
 * activated.
 */
#include "StartupFixture.h"
#include "startup/Delay.h"

namespace hedgerow::startuptest {
namespace {

class DelayTest : public StartupTest {
 protected:
  void SetUp() override {
    Start(R"({"name": "Panel", "components": [{"type": "Delay", "crossBtn": "@Panel/Cross"}],
              "children": [{"name": "Cross"}]})");
  }
  bool CrossShown() { return Active("Panel/Cross"); }
};

TEST_F(DelayTest, ShowsTheButtonTwoAndAHalfSecondsAfterTheLastActivation) {
  EXPECT_FALSE(CrossShown());
  Run(1.5);
  SetActive("Panel", false);
  SetActive("Panel", true);
  EXPECT_FALSE(CrossShown());
  // Counted from the scene start, 1.5 + 2.4 = 3.9 s have passed after this run, so a first wait
  // that had survived the deactivation would already show the button.
  Run(2.4);
  EXPECT_FALSE(CrossShown()) << "the first wait ended with the deactivation";
  Run(0.2);
  EXPECT_TRUE(CrossShown());
}

TEST_F(DelayTest, WaitsInGameTime) {
  engine.SetTimeScale(0);
  Run(5.0);
  EXPECT_FALSE(CrossShown());
  engine.SetTimeScale(1);
  Run(2.6);
  EXPECT_TRUE(CrossShown());
}

}  // namespace
}  // namespace hedgerow::startuptest
