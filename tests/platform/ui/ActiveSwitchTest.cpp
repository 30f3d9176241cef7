/*
 * Clicks buttons in a loaded scene and checks that their bindings show and hide a panel through an
 * ActiveSwitch sitting on that same panel. The panel loads inactive, so Show has to reach a
 * component whose own object is off. Shown() reads the panel's own active flag after every click.
 */
#include "UiFixture.h"
#include "platform/ui/ActiveSwitch.h"

namespace hedgerow::uitest {
namespace {

// A settings panel opened by a menu button and closed by its own button.
const char* kPanel = R"(
  {"name": "Open", "components": [{"type": "Button", "onClick": [
      {"target": "@Settings", "component": "ActiveSwitch", "operation": "Show"}]}]},
  {"name": "Settings", "active": false, "components": [{"type": "ActiveSwitch"}], "children": [
    {"name": "Close", "components": [{"type": "Button", "onClick": [
        {"target": "@Settings", "component": "ActiveSwitch", "operation": "Hide"}]}]},
    {"name": "Flip", "components": [{"type": "Button", "onClick": [
        {"target": "@Settings", "component": "ActiveSwitch", "operation": "SetShown", "argument": false}]}]}]})";

class ActiveSwitchTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load(kPanel);
  }
  bool Shown() { return engine.FindByPath("Settings")->ActiveSelf(); }
};

TEST_F(ActiveSwitchTest, ButtonsOpenAndCloseTheInactivePanelTheSwitchSitsOn) {
  struct Step {
    const char* button;
    bool clicked;
    bool shownAfter;
  };
  // The steps share one scene, so their order matters: each starts from the panel state the one
  // before left. The second Open shows that Show on an open panel still counts as a click and
  // leaves it open. Flip closes it by passing false to SetShown.
  const Step steps[] = {
      {"Settings/Close", false, false},  // a closed panel's own buttons cannot be used
      {"Open", true, true},
      {"Open", true, true},
      {"Settings/Close", true, false},
      {"Open", true, true},
      {"Settings/Flip", true, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Get<Button>(s.button)->Click(), s.clicked) << s.button;
    EXPECT_EQ(Shown(), s.shownAfter) << "after " << s.button;
  }
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace hedgerow::uitest
