/*
 * Loads a player, a rifle and a soldier from JSON text and plays the scene through, to show that
 * data alone yields objects wired well enough to fight. The templates enter the engine's content
 * first, then the scene that names them is loaded, and two frames pass before references and
 * labels are read. From there the test drives the player's input and follows the results into the
 * soldier, the ammunition text, the relay and the camera. The steps share one world, so later
 * numbers rest on earlier ones.
 */
#include "FpsFixture.h"
#include "platform/engine/Json.h"
#include "platform/fps/AmmoDisplay.h"
#include "platform/ui/Text.h"

namespace hedgerow::test {

namespace {
// The torso's centre at 1.7 is level with the camera, which sits 0.7 above a player standing at 1,
// so a level shot meets it.
const char* kSoldier = R"({
  "name": "FpsTestSoldier",
  "components": [{"type": "CharacterDamage", "hitPoints": 80, "deathSound": "scream"},
                 {"type": "NPCAttack", "damage": 10, "accuracy": 1, "eyeHeight": 1.0}],
  "children": [{"name": "Torso", "tag": "Flesh", "layer": 13, "position": [0, 1.7, 0],
                "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.4]}]}]
})";

const char* kAmmo = R"({
  "name": "FpsTestAmmo",
  "components": [{"type": "AmmoDisplay"}],
  "children": [{"name": "Label", "components": [{"type": "Text"}]}]
})";

// "@" values point at scene objects by path, and a suffix after the colon picks a component. The
// player refers to a rifle declared deeper in its own tree.
const char* kRange = R"({
  "objects": [
    {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
      {"type": "CharacterMover"},
      {"type": "FPSPlayer", "hitPoints": 80, "maximumHitPoints": 120, "armorBaseHealth": 25,
       "currentWeapon": "@Player/Camera/Rifle:WeaponBehavior", "ammoGuiObj": "template:FpsTestAmmo",
       "painSound": "pain", "zoomDelay": 0.25},
      {"type": "CharacterWalker", "walkSpeed": 3}],
     "children": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0.7, 0], "components": [
        {"type": "CameraController", "playerObj": "@Player", "defaultFov": 70}],
       "children": [{"name": "Rifle", "components": [{"type": "WeaponBehavior",
         "damage": 40, "bulletsPerClip": 5, "bulletsLeft": 5, "ammo": 10, "shotSpread": 0, "readyTime": 0,
         "semiAuto": true, "fireSound": "shot", "zoomFOV": 35, "penetrableLayers": [13]}]}]},
      {"name": "HitBox", "components": [{"type": "SphereCollider", "radius": 0.6}, {"type": "DamageRelay"}]}
    ]},
    {"name": "Soldier", "template": "FpsTestSoldier", "position": [0, 0, 12], "rotation": [0, 180, 0]},
    {"name": "Ammo", "template": "FpsTestAmmo"}
  ]
})";
}  // namespace

TEST_F(FpsTest, SceneFileSetsUpAPlayerAndAWeaponThatShoot) {
  engine.GetContent().AddTemplate("FpsTestSoldier", kSoldier);
  engine.GetContent().AddTemplate("FpsTestAmmo", kAmmo);
  engine.GetContent().AddScene("FpsRange", kRange);
  ASSERT_TRUE(engine.LoadScene("FpsRange"));
  Frames(2);

  auto* p = engine.FindObjectOfType<FPSPlayer>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(FpsSystem().Player(), p);
  EXPECT_FLOAT_EQ(p->maximumHitPoints, 120.0f);
  EXPECT_FLOAT_EQ(p->armorBaseHealth, 25.0f);
  EXPECT_EQ(p->ammoGuiObj.name, "FpsTestAmmo");
  EXPECT_EQ(p->Camera(), engine.Find("Player/Camera"));
  WeaponBehavior* gun = p->currentWeapon.Get();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->Object().Name(), "Rifle");
  // The scene text never sets this link, nor the relay's link to the player below; both have to be
  // found at run time.
  EXPECT_EQ(gun->playerObj.Get(), &p->Object());
  EXPECT_EQ(gun->penetrableLayers, std::vector<int>{13});
  EXPECT_EQ(engine.Find("Player/HitBox")->GetComponent<DamageRelay>()->player.Get(), p);
  EXPECT_EQ(engine.Find("Ammo")->GetComponent<AmmoDisplay>()->label->text, "5 / 10");
  EXPECT_EQ(rules->Only("PlayerFirstFrame").size(), 1u);

  // Two semi-automatic pulls kill the 80-point soldier.
  for (int pull = 0; pull < 2; ++pull) {
    // The rifle is semi-automatic, so the trigger must be let go between pulls for the second shot
    // to count. Each deals 40: 80 - 40 - 40 = 0.
    p->input.fireHold = true;
    Frames(1);
    p->input.fireHold = false;
    Frames(10);
  }
  EXPECT_EQ(engine.Find("Soldier"), nullptr);
  EXPECT_TRUE(AudioSystem().WasPlayed("scream"));
  EXPECT_EQ(AudioSystem().PlayCount("shot"), 2);
  EXPECT_EQ(engine.Find("Ammo/Label")->GetComponent<Text>()->text, "3 / 10");

  // A hit on the relay collider reaches the player; the zoom narrows the camera.
  engine.Find("Player/HitBox")->GetComponent<DamageRelay>()->CallOperation("ApplyDamage", Arg::Float(15));
  EXPECT_FLOAT_EQ(p->hitPoints, 65.0f);
  p->input.zoomHold = true;
  // Fifty frames are one second, time enough for the view to settle from 70 to 35.
  Frames(50);
  EXPECT_FLOAT_EQ(engine.Find("Player/Camera")->GetComponent<CameraController>()->fieldOfView, 35.0f);

  Json state = engine.Dump(p->Object());
  EXPECT_NE(state.dump().find("\"hitPoints\":65"), std::string::npos) << state.dump();
}

}  // namespace hedgerow::test
