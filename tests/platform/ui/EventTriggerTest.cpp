/*
 * Checks that an EventTrigger pairs pointer presses with releases and tells both the scene's
 * bindings and the listeners added in code. The recorder shows what the bindings sent, while heard
 * collects what the listeners got. Press() and Release() return whether they took effect, so a
 * repeated call returns false and sends nothing.
 */
#include "UiFixture.h"
#include "platform/ui/EventTrigger.h"

namespace hedgerow::uitest {
namespace {

// Hold-to-fire: down sends true, up sends false, as the mission screen binds its fire button.
const char* kFire = R"(
  {"name": "Fire", "components": [{"type": "EventTrigger",
    "onPointerDown": [{"target": "@Hud", "component": "Recorder", "operation": "Flag", "argument": true}],
    "onPointerUp": [{"target": "@Hud", "component": "Recorder", "operation": "Flag", "argument": false}]}]})";

class EventTriggerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load(kFire);
    fire = Get<EventTrigger>("Fire");
    ASSERT_NE(fire, nullptr);
    fire->AddPointerDownListener([this] { heard.push_back("down"); });
    fire->AddPointerUpListener([this] { heard.push_back("up"); });
  }
  EventTrigger* fire = nullptr;
  std::vector<std::string> heard;
};

TEST_F(EventTriggerTest, PressThenReleaseSendsDownThenUpOnce) {
  EXPECT_FALSE(fire->Release()) << "nothing to release yet";
  EXPECT_TRUE(fire->Press());
  EXPECT_TRUE(fire->IsPressed());
  EXPECT_FALSE(fire->Press()) << "already held";
  EXPECT_TRUE(fire->Release());
  EXPECT_FALSE(fire->IsPressed());
  EXPECT_FALSE(fire->Release());
  EXPECT_EQ(Take(), (std::vector<std::string>{"Flag true", "Flag false"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventTriggerTest, DisabledOrHiddenTriggerIgnoresThePointer) {
  fire->SetEnabled(false);
  EXPECT_FALSE(fire->Press());
  // Enabled again first, so that the next refusal can only come from the inactive object.
  fire->SetEnabled(true);
  fire->Object().SetActive(false);
  EXPECT_FALSE(fire->Press());
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(heard.empty());
}

// Disabling drops the held state silently, so a down is not always followed by an up. A handler
// that starts something on down cannot count on up to stop it. Here the listeners hear two downs
// in a row with no up between them.
TEST_F(EventTriggerTest, DisablingWhileHeldLosesThePressWithoutAnUp) {
  ASSERT_TRUE(fire->Press());
  fire->SetEnabled(false);  // auto fire switched on while the finger is down
  EXPECT_FALSE(fire->IsPressed());
  EXPECT_FALSE(fire->Release());
  fire->SetEnabled(true);
  EXPECT_FALSE(fire->Release()) << "the old press does not come back";
  EXPECT_TRUE(fire->Press());
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "down"}));
}

}  // namespace
}  // namespace hedgerow::uitest
