/*
 * Checks the chain from a scene's pointer bindings to the virtual button that game code polls. The
 * EventTrigger's Press and Release run the bound operations on the VirtualButton of the same
 * object, which sets the state in Input, and a watcher on another object records it frame by
 * frame.
 */
#include "InputFixture.h"
#include "platform/input/VirtualButton.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RegisterUi.h"

namespace hedgerow::inputtest {
namespace {

// The grenade button: its press-and-release trigger drives the virtual button the player polls.
const char* kGrenade = R"({"objects": [
  {"name": "Grenade", "components": [
    {"type": "VirtualButton", "buttonName": "Throw Grenade"},
    {"type": "EventTrigger",
     "onPointerDown": [{"target": "@Grenade", "component": "VirtualButton", "operation": "Press"}],
     "onPointerUp": [{"target": "@Grenade", "component": "VirtualButton", "operation": "Release"}]}]}]})";

class VirtualButtonTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The scene names component types as strings, so the UI types must be registered before it is
    // loaded.
    RegisterUiComponents(engine.Types());
    engine.GetContent().AddScene("Grenade", kGrenade);
    ASSERT_TRUE(engine.LoadScene("Grenade"));
    engine.Step(0);
    GameObject* o = engine.FindByPath("Grenade");
    trigger = o->GetComponent<EventTrigger>();
    button = o->GetComponent<VirtualButton>();
    ASSERT_TRUE(trigger && button);
    // Added after the Step that starts the scene, so its list begins with the first Step of the
    // test itself.
    watcher = Watch("Player", [](const Input& in) {
      return Describe(in.GetVirtualButton("Throw Grenade"), in.GetVirtualButtonDown("Throw Grenade"),
                      in.GetVirtualButtonUp("Throw Grenade"));
    });
  }
  EventTrigger* trigger = nullptr;
  VirtualButton* button = nullptr;
  Watcher* watcher = nullptr;
};

// The first Step runs untouched and gives "-". Two Steps after the press give "held down" and
// "held", and two after the release give "up" and "-".
TEST_F(VirtualButtonTest, PressAndReleaseThroughTheSceneBindings) {
  engine.Step(0.02);
  trigger->Press();
  engine.StepFrames(2, 0.02);
  trigger->Release();
  engine.StepFrames(2, 0.02);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"-", "held down", "held", "up", "-"}));
}

// Hiding must act as a release, or the button would stay held with nobody able to let go of it.
// The watcher sits on its own object, so it keeps recording and sees the "up" edge in the frame
// after the hiding.
TEST_F(VirtualButtonTest, HidingItWhileHeldLetsGo) {
  trigger->Press();
  engine.Step(0.02);
  engine.FindByPath("Grenade")->SetActive(false);
  engine.Step(0.02);
  button->Press();  // hidden: ignored
  engine.Step(0.02);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"held down", "up", "-"}));
  EXPECT_FALSE(button->IsDown());
}

}  // namespace
}  // namespace hedgerow::inputtest
