/*
 * Loads a small HUD scene from JSON and checks what a UiQuery reports about it: the text listing
 * of visible widgets and the lookup of buttons. Expected buttons come from the fixture's Get by
 * full path, so lookups are compared by pointer and not by name. Later steps change the scene
 * through the engine and ask again.
 */
#include "UiFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"

namespace hedgerow::uitest {
namespace {

// A HUD with a kill counter and a pause button, a hidden pause dialog, and a result screen whose
// "Next" is shown but not usable yet.
const char* kHud = R"(
  {"name": "HUD", "children": [
    {"name": "KillCounter", "components": [{"type": "Text", "text": "3/10"}]},
    {"name": "Pause", "components": [{"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "II"}]}]},
    {"name": "AutoFire", "components": [{"type": "Toggle", "isOn": false}]},
    {"name": "Armor", "components": [{"type": "Image", "sprite": "armor", "fillAmount": 0.5}]},
    {"name": "Crosshair", "components": [{"type": "Image", "sprite": "cross", "enabled": false}]},
    {"name": "PauseDialog", "active": false, "children": [
      {"name": "Resume", "components": [{"type": "Button"}]}]},
    {"name": "Result", "children": [
      {"name": "Next", "components": [{"type": "Button", "interactable": false},
                                      {"type": "Text", "text": "Next"}]}]}
  ]})";

class UiQueryTest : public UiTest {
 protected:
  // The base set-up goes first because it registers the widget types that the JSON names.
  void SetUp() override {
    UiTest::SetUp();
    Load(kHud);
  }
};

// Crosshair is left out because its Image is disabled, Resume because its parent is inactive.
// Pause has no Text of its own, so its button is described by the child's "II".
TEST_F(UiQueryTest, DescribesOnlyWhatIsVisibleInSceneOrder) {
  EXPECT_EQ(UiQuery(engine).Describe(), (std::vector<std::string>{
                                            "HUD/KillCounter  Text \"3/10\"",
                                            "HUD/Pause  Button \"II\"",
                                            "HUD/Pause/Label  Text \"II\"",
                                            "HUD/AutoFire  Toggle off",
                                            "HUD/Armor  Image armor fill 0.5",
                                            "HUD/Result/Next  Button \"Next\" (not interactable)",
                                            "HUD/Result/Next  Text \"Next\"",
                                        }));
}

TEST_F(UiQueryTest, FindsButtonsByPathNameOrLabel) {
  UiQuery ui(engine);
  Button* pause = Get<Button>("HUD/Pause");
  EXPECT_EQ(ui.FindButton("HUD/Pause"), pause);
  EXPECT_EQ(ui.FindButton("Pause"), pause);
  EXPECT_EQ(ui.FindButton("II"), pause);
  EXPECT_EQ(ui.FindButton("Resume"), nullptr) << "its dialog is hidden";
  // Next is visible but has interactable false, so FindButton can return it while this list leaves
  // it out.
  EXPECT_EQ(ui.UsableButtons(), (std::vector<Button*>{pause}));

  // The same query object is used after this change, so it must not answer from a list taken
  // earlier.
  engine.FindByPath("HUD/PauseDialog")->SetActive(true);
  EXPECT_EQ(ui.FindButton("Resume"), Get<Button>("HUD/PauseDialog/Resume"));
  EXPECT_EQ(ui.FindButton("Next"), Get<Button>("HUD/Result/Next")) << "found even when not usable";
}

TEST_F(UiQueryTest, AUsableButtonWinsOverAnUnusableOneOfTheSameName) {
  // Two visible buttons now answer to "Next", and the one under Result is still not interactable.
  GameObject* other = engine.CreateObject("Next", engine.FindByPath("HUD"));
  Button* usable = other->AddComponent<Button>();
  EXPECT_EQ(UiQuery(engine).FindButton("Next"), usable);
}

}  // namespace
}  // namespace hedgerow::uitest
