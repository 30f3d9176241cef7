#pragma once
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "core/SettingsKeys.h"
#include "platform/audio/Audio.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/WeaponBehavior.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"

namespace hedgerow::test {

// A player with eight weapon slots under its holder: 0 the empty hand, 1 to 6 the menu guns 0 to
// 5, 7 the grenade (owned, not cycling, not counted, thrown on release). Only the empty hand is
// owned to begin with, and the scene starts with it. The holder has two sound sources; the second
// is the weapon sound channel.
class PlayerWeaponsTest : public PlayerTest {
 protected:
  static std::string Scene() {
    std::string slots;
    for (int i = 0; i <= 6; ++i) {
      slots += R"({"name": "Slot)" + std::to_string(i) + R"(", "components": [{"type": "WeaponBehavior",
        "haveWeapon": )" +
               (i == 0 ? "true" : "false") + R"(, "weaponDropObj": "template:Dropped",
        "readySound": "ready"}]},)";
    }
    return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 1.7, 0], "components": [{"type": "CameraController"}]},
  {"name": "Player", "components": [{"type": "FPSPlayer", "ammoGuiObj": "template:AmmoGui"},
                                    {"type": "CharacterWalker"}, {"type": "InputControl"}],
   "children": [{"name": "Weapons", "components": [
      {"type": "PlayerWeapons", "playerObj": "@Player", "cameraObj": "@Camera", "firstWeapon": 0,
       "changesnd": "change",
       "weaponOrder": ["@Player/Weapons/Slot0", "@Player/Weapons/Slot1", "@Player/Weapons/Slot2",
                       "@Player/Weapons/Slot3", "@Player/Weapons/Slot4", "@Player/Weapons/Slot5",
                       "@Player/Weapons/Slot6", "@Player/Weapons/Grenade"],
       "grenadeOrder": ["@Player/Weapons/Grenade"]},
      {"type": "AudioSource"}, {"type": "AudioSource", "clip": "gunloop", "loop": true},
      {"type": "IronSights"}],
     "children": [)" +
           slots + R"(
       {"name": "Grenade", "components": [{"type": "WeaponBehavior", "haveWeapon": true, "cycleSelect": false,
         "addsToTotalWeaps": false, "throwOnRelease": true, "bulletsPerClip": 0, "projectile": "template:Thrown", "readyTime": 0.1}]}]}]}
]})";
  }

  void SetUp() override {
    PlayerTest::SetUp();
    for (const char* clip : {"change", "ready", "gunloop"}) engine.System<Audio>().RegisterClip(clip, 0.5);
    engine.GetContent().AddTemplate("Dropped", R"({"name": "Dropped", "components": [{"type": "Rigidbody"}]})");
    engine.GetContent().AddTemplate("Thrown", R"({"name": "Thrown"})");
    engine.GetContent().AddTemplate("AmmoGui", R"({"name": "AmmoGui"})");
    engine.Store().SetInt(Constants::soundPref, 1);
  }
  // Plays the scene in mode `mode` with menu gun `gun`, guns `unlocked` unlocked in the store.
  void Start(int mode, int gun, const std::vector<int>& unlocked = {}, int grenades = 0,
             const std::string& scene = Scene()) {
    Constants::modeSelection_Index = mode;
    Constants::gunSelected = gun;
    for (int g : unlocked) SettingsKeys::Gun_Unlocked_.Write(engine.Store(), g, 1);
    SettingsKeys::Grenade.Write(engine.Store(), grenades);
    engine.Store().SetInt(Constants::soundPref, 1);
    Play(scene);
    weapons = Get<PlayerWeapons>("Player/Weapons");
    input = Get<InputControl>("Player");
    player = Get<FPSPlayer>("Player");
  }
  WeaponBehavior* SlotWeapon(int i) { return weapons->Slot(i); }
  bool Owned(int i) { return SlotWeapon(i)->haveWeapon; }
  // Lets the set-up's next-weapon hold and any switch run out.
  void Settle() { Seconds(3.0); }
  // Taps a named button and lets the switch it starts finish.
  void Tap(const std::string& button) {
    In().TapButton(button);
    Seconds(1.2);
  }
  int ChangeSounds() { return engine.System<Audio>().PlayCount("change"); }

  PlayerWeapons* weapons = nullptr;
  InputControl* input = nullptr;
  FPSPlayer* player = nullptr;
};

}  // namespace hedgerow::test
