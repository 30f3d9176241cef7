#include "UiFixture.h"
#include "platform/ui/Toggle.h"

namespace hedgerow::uitest {
namespace {

// The first binding takes the toggle's state, the second names the toggle itself (as the game's
// handlers that read the toggle do), the third's operation takes nothing.
const char* kMute = R"(
  {"name": "Mute", "components": [{"type": "Toggle", "isOn": false, "onValueChanged": [
      {"target": "@Hud", "component": "Recorder", "operation": "Flag"},
      {"target": "@Hud", "component": "Recorder", "operation": "Note", "argument": "changed"},
      {"target": "@Hud", "component": "Recorder", "operation": "Poke"}]}]})";

class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load(kMute);
    toggle = Get<Toggle>("Mute");
    ASSERT_NE(toggle, nullptr);
    toggle->AddListener([this](bool on) { heard.push_back(on); });
  }
  Toggle* toggle = nullptr;
  std::vector<bool> heard;
};

TEST_F(ToggleTest, NotifiesOnlyOnChangeWithTheNewState) {
  EXPECT_FALSE(toggle->IsOn()) << "read from the scene";
  toggle->SetIsOn(false);
  EXPECT_TRUE(Take().empty());
  toggle->SetIsOn(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Flag true", "Note changed", "Poke"}));
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Flag false", "Note changed", "Poke"}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(Problems(), std::vector<std::string>{}) << "no binding refused its argument";
}

TEST_F(ToggleTest, WithoutNotifyChangesStateSilently) {
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(heard.empty());
  toggle->SetIsOn(true);
  EXPECT_TRUE(heard.empty()) << "already on";
}

TEST_F(ToggleTest, ClickFlipsOnlyWhenUsableButCodeCanAlwaysSet) {
  EXPECT_TRUE(toggle->Click());
  EXPECT_TRUE(toggle->IsOn());
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Click());
  EXPECT_TRUE(toggle->IsOn());
  toggle->SetIsOn(false);  // the mission switching auto fire off, whatever the player may do
  EXPECT_FALSE(toggle->IsOn());
  toggle->interactable = true;
  toggle->Object().SetActive(false);
  EXPECT_FALSE(toggle->Click());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace hedgerow::uitest
