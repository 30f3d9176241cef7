/*
 * Checks the on-screen control panel: which buttons its first frame shows, how the crouch button
 * changes its picture, and how other code finds the panel's objects through ControlPanel. The
 * grenade count comes from the settings store, so it has to be written before the scene is played.
 */
#include <string>

#include "PlayerFixture.h"
#include "core/SettingsKeys.h"
#include "mission/ControlPanel.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "player/PlayerControls_ViewPresenter.h"

namespace hedgerow::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Controls", "components": [{"type": "PlayerControls_ViewPresenter",
    "armorFillImage": "@Controls/Armour/Fill:Image", "pickButton": "@Controls/Pick",
    "grenadeButton": "@Controls/Grenade", "crouchButton": "@Controls/Crouch:Button",
    "crouchSprite": "crouch", "standingSprite": "stand"}],
   "children": [
    {"name": "Armour", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
    {"name": "Pick"}, {"name": "Grenade"},
    {"name": "Crouch", "components": [{"type": "Button"}, {"type": "Image", "sprite": "crouch"}]}]}
]})";

using Panel = PlayerControls_ViewPresenter;

class PlayerControlsTest : public PlayerTest {};

TEST_F(PlayerControlsTest, FirstFrameHidesPickAndShowsGrenadeOnlyWithGrenadesInStore) {
  struct Case {
    int grenades;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {3, true}};
  for (const Case& c : cases) {
    SettingsKeys::Grenade.Write(engine.Store(), c.grenades);
    // Playing the scene anew for each row gives a new panel whose first frame reads the count just
    // written.
    Play(kScene);
    EXPECT_FALSE(At("Controls/Pick")->ActiveSelf());
    EXPECT_EQ(At("Controls/Grenade")->ActiveSelf(), c.shown) << c.grenades;
  }
}

TEST_F(PlayerControlsTest, CrouchSwapsTheButtonPicture) {
  Play(kScene);
  auto* panel = Get<Panel>("Controls");
  auto* picture = Get<Image>("Controls/Crouch");
  // The picture shows the action the next press will take, so it is the opposite of the current
  // state. It is an Image on the same object as the Button the panel refers to.
  panel->Crouch();
  EXPECT_TRUE(panel->isCrouching);
  EXPECT_EQ(picture->sprite, "stand") << "crouched: the button offers standing up";
  panel->Crouch();
  EXPECT_FALSE(panel->isCrouching);
  EXPECT_EQ(picture->sprite, "crouch");
}

TEST_F(PlayerControlsTest, ShotRulesReachThePanelObjectsWhileItLives) {
  Play(kScene);
  // The search asks for ControlPanel and not for the presenter's own type, so callers need not
  // know which component provides the objects.
  ControlPanel* controls = engine.FindObjectOfType<ControlPanel>(true);
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->ArmorFillImage(), Get<Image>("Controls/Armour/Fill"));
  EXPECT_EQ(controls->PickButton(), At("Controls/Pick"));
  EXPECT_EQ(controls->GrenadeButton(), At("Controls/Grenade"));

  engine.GetContent().AddScene("Empty", R"({"objects": [{"name": "Nothing"}]})");
  // The frames after the load let the new scene replace the old one. From here on, controls points
  // to a panel of the old scene and must not be used, so the test searches again.
  ASSERT_TRUE(engine.LoadScene("Empty"));
  Frames(2);
  EXPECT_EQ(engine.FindObjectOfType<ControlPanel>(true), nullptr) << "a panel of a scene gone is absent";
}

}  // namespace
}  // namespace hedgerow::test
