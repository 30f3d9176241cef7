/*
 * Tests things the player touches or takes, namely coins, health and weapon pickups and a game
 * over zone, and also a parked prop with its own clip. Scenes are put together as JSON text, so
 * that a case can leave out a handler or a component and show what the result depends on. After an
 * action the tests let frames run and then read active flags, sounds, stored values and newly
 * spawned objects. Spawn delays are random, so the pickup tests measure them in game time and
 * check a range, not one value.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "mission/SceneUIManager.h"
#include "modes/Coin.h"
#include "modes/FreeModeCivilians.h"
#include "modes/FreeModeHandler.h"
#include "modes/PickupObjectsManager.h"
#include "modes/ZombieModeHandler.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Pickup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow::test {
namespace {

// The %s is not for printf; CoinScene swaps it for the object's name. The object starts inactive,
// so its Animator enters the Show state first when a handler activates it.
const char* kCoinText = R"({"name": "%s", "active": false, "components": [
  {"type": "Animator", "states": [{"name": "Show", "length": 1}]}]})";

// Each optional handler brings its own trailing comma, which is valid JSON because the Audio
// object follows in every variant. Force 0 keeps the coin from jumping away from where the test
// will touch it.
std::string CoinScene(bool civilianHandler, bool zombieHandler, bool coinAudio) {
  std::string handlers;
  if (civilianHandler)
    handlers +=
        R"({"name": "CivilianMode", "components": [{"type": "FreeModeHandler", "coinTextAnim": "@HUD/CivilianCoinText:Animator"}]},)";
  if (zombieHandler)
    handlers += R"({"name": "ZombieMode", "components": [{"type": "ZombieModeHandler", "totalZombiesToSpawn": 0,
      "coinTextAnim": "@HUD/ZombieCoinText:Animator"}]},)";
  auto text = [](const char* name) {
    // Works on a copy, so the template text can be filled in again for the second name.
    std::string t = kCoinText;
    return t.replace(t.find("%s"), 2, name);
  };
  return R"({"objects": [)" + handlers + R"(
    {"name": "Audio", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "coinPickUpSound": "coin"}]},
    {"name": "HUD", "children": [)" +
         text("CivilianCoinText") + "," + text("ZombieCoinText") + R"(]},
    {"name": "Coin", "position": [0, 0.5, 0], "components": [{"type": "Coin", "force": 0},
      {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]})" +
         (coinAudio ? R"(, {"type": "AudioSource"})" : "") + R"(]}
  ]})";
}

class CoinTest : public ModesTest {
 protected:
  // Something solid put where the coin lies.
  void Touch(const std::string& tag) {
    // The toucher goes to the coin's present position, not the one in the scene text, because the
    // coin has fallen since. The frames that follow give physics time to report the contact.
    GameObject* toucher = engine.CreateObject("Toucher");
    toucher->SetTag(tag);
    toucher->SetPosition(At("Coin")->Position());
    toucher->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Frames(2);
  }
  bool Shown(const char* text) const { return At(std::string("HUD/") + text)->ActiveSelf(); }
};

TEST_F(CoinTest, ThePlayerOrTheBikeCollectsItAndTheRightHandlerShowsIt) {
  struct Case {
    const char* what;
    const char* tag;
    bool civilianHandler, zombieHandler, coinAudio;
    bool collected;
    const char* shown;  // the coin text that comes up, if any
  };
  // Being collected and showing a text are separate results. With no handler the coin still goes
  // and sounds but no text comes up, while a coin without its own AudioSource stays where it is
  // even when the player touches it.
  const std::vector<Case> cases = {
      {"player, civilian mode", "Player", true, false, true, true, "CivilianCoinText"},
      {"bike, civilian mode", "Bike", true, false, true, true, "CivilianCoinText"},
      {"player, zombie mode", "Player", false, true, true, true, "ZombieCoinText"},
      {"both handlers: the civilians'", "Player", true, true, true, true, "CivilianCoinText"},
      {"no handler", "Player", false, false, true, true, nullptr},
      {"untagged", "Untagged", true, false, true, false, nullptr},
      {"a coin without its own source", "Player", true, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(CoinScene(c.civilianHandler, c.zombieHandler, c.coinAudio));
    Frames(30);  // settled on the ground
    // Read anew for each case, so the later comparison holds whatever value the store already had.
    const int coinsBefore = engine.Store().GetInt("Coins", 0);
    Touch(c.tag);
    EXPECT_EQ(At("Coin")->ActiveSelf(), !c.collected);
    EXPECT_EQ(Sound().PlayCount("coin"), c.collected ? 1 : 0);
    for (const char* text : {"CivilianCoinText", "ZombieCoinText"}) {
      // The null test must come first, since building a std::string from a null pointer is
      // undefined.
      const bool expected = c.shown && std::string(c.shown) == text;
      EXPECT_EQ(Shown(text), expected) << text;
      if (expected) {
        EXPECT_EQ(At(std::string("HUD/") + text)->GetComponent<Animator>()->StatesEntered(), 2)
            << "entered on activation, then played again";
      }
    }
    EXPECT_EQ(engine.Store().GetInt("Coins", 0), coinsBefore) << "collected coins are not stored";
    // The sound journal carries over into the next case, where an old entry would spoil the
    // expected count of 0 or 1.
    Sound().ClearJournal();
  }
}

TEST_F(CoinTest, ACoinDroppedOntoTheBikeInTheStepThatDropsItIsCollected) {
  // The bike runs the villager over in one physics step and touches his coin in the next, both in
  // one long frame: before the coin's first frame has run.
  Play(R"({"objects": [
    {"name": "Audio", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "coinPickUpSound": "coin"}]},
    {"name": "CivilianMode", "components": [{"type": "FreeModeHandler"}]},
    {"name": "Villager", "components": [{"type": "FreeModeCivilians", "health": 500},
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}, {"type": "Rigidbody", "isKinematic": true}],
     "children": [{"name": "Body"},
      {"name": "Coin", "active": false, "components": [{"type": "Coin", "force": 0}, {"type": "Rigidbody"},
        {"type": "SphereCollider", "radius": 0.4}, {"type": "AudioSource"}]}]},
    {"name": "Bike", "tag": "Bike", "active": false, "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "size": [1, 1.4, 2]}]}
  ]})");
  // The bike is hidden while the scene loads, so that running the villager over and touching the
  // coin both fall within the single long step below.
  At("Bike")->SetActive(true);
  // 0.05 s holds two whole physics steps of 0.02 s with 0.01 s left over: one for the villager,
  // one for the coin.
  engine.Step(0.05);  // two physics steps and more
  EXPECT_TRUE(At("Villager")->GetComponent<FreeModeCivilians>()->once) << "run over";
  EXPECT_FALSE(At("Coin")->ActiveSelf()) << "collected";
  EXPECT_EQ(Sound().PlayCount("coin"), 1);
}

TEST_F(CoinTest, ItJumpsUpWithItsForceWhenItAppears) {
  Play(CoinScene(true, false, true));
  auto* coin = At("Coin")->GetComponent<Coin>();
  EXPECT_FLOAT_EQ(coin->force, 0.0f);
  // A second coin with a push: force × the physics step, as an impulse on a body of mass 1.
  GameObject* thrown = engine.CreateObject("Thrown");
  thrown->SetPosition({5, 0.2f, 0});
  auto* body = thrown->AddComponent<Rigidbody>();
  // The force is set after the component has been added, so the test also relies on Coin not
  // reading it before its first frame.
  thrown->AddComponent<Coin>()->force = 250.0f;
  Frames(1);
  // The push gives 250 × 0.02 = 5 m/s and one step of gravity takes off 9.81 × 0.02 = 0.196, so
  // about 4.80 m/s is expected.
  EXPECT_NEAR(body->velocity.y, 250.0f * 0.02f - 9.81f * 0.02f, 0.05f);
  Frames(5);
  EXPECT_GT(thrown->Position().y, 0.2f);
}

// Pickups bound to the manager with themselves as the argument, as the scenes do.
const char* kPickupScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "FPSPlayer", "hitPoints": 50, "maximumHitPoints": 100}]},
  {"name": "Pickups", "components": [{"type": "PickupObjectsManager", "healthObject": "template:Health",
    "mp5Object": "template:MP5", "ak47Object": "template:AK47",
    "healthObjectsParent": "@Pickups/Health", "weaponObjectsParent": "@Pickups/Weapons"}],
   "children": [{"name": "Health"}, {"name": "Weapons"}]},
  {"name": "Medkit", "tag": "Usable", "position": [3, 0, 4], "components": [{"type": "Pickup", "healthAmount": 20,
    "onPickedUp": [{"target": "@Pickups", "component": "PickupObjectsManager", "operation": "SpawnHealth",
                    "argument": "@Medkit"}]}]},
  {"name": "Rifle", "tag": "Usable", "position": [-3, 0, 4], "components": [{"type": "Pickup",
    "onPickedUp": [{"target": "@Pickups", "component": "PickupObjectsManager", "operation": "SpawnAK47",
                    "argument": "@Rifle"}]}]}
]})";

class PickupObjectsManagerTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    // The key is the plain name but the spawned object is called, for example, HealthPickup. That
    // keeps a search by name from finding the scene's parent object, which is called Health.
    for (const char* name : {"Health", "MP5", "AK47"})
      engine.GetContent().AddTemplate(name, std::string(R"({"name": ")") + name + R"(Pickup"})");
  }
  // Seconds from now until an object of that name appears, in whole frames; -1 if none in `limit`.
  double UntilSpawned(const std::string& name, double limit) {
    // The check follows a frame, so an object that was there from the start would give a delay of
    // one frame. Call it on a scene where none exists yet. The frame count is cut down to a whole
    // number, and game time rather than that count gives the result.
    const double from = engine.GetTime().gameTime;
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      Frames(1);
      if (!Named(name).empty()) return engine.GetTime().gameTime - from;
    }
    return -1;
  }
};

TEST_F(PickupObjectsManagerTest, ATakenHealthPickupComesBackAtTheSameSpotFiveToNineSecondsLater) {
  std::vector<int> delays;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Seeded before the scene plays, so that each run draws its delay from a known state and can
    // be repeated.
    engine.GetRandom().Seed(seed);
    Play(kPickupScene);
    ASSERT_TRUE(At("Medkit")->GetComponent<Pickup>()->PickUp(*At("Player")->GetComponent<FPSPlayer>()));
    // Emptied after the pickup is taken, so the message looked for below must come from the wait
    // or the spawn.
    engine.GetLog().Clear();
    // The 12 s limit lies above the longest allowed delay of 9 s, so a late spawn is reported by
    // its length instead of as -1.
    const double delay = UntilSpawned("HealthPickup", 12.0);
    ASSERT_GT(delay, 0.0);
    // Adding 0.5 and cutting off the fraction rounds to the nearest second: 6.98 becomes 7, and
    // 7.02 becomes 7 too.
    const int whole = static_cast<int>(delay + 0.5);
    EXPECT_NEAR(delay, whole, 0.021) << "a whole number of seconds";
    EXPECT_GE(whole, 5);
    EXPECT_LE(whole, 9);
    delays.push_back(whole);
    GameObject* fresh = Named("HealthPickup").front();
    EXPECT_EQ(fresh->Position(), Vec3(3, 0, 4));
    EXPECT_EQ(fresh->Parent(), At("Pickups/Health"));
    EXPECT_TRUE(engine.GetLog().Has("New Health Spawned"));
  }
  // Twelve seeds must give at least two different delays; a fixed delay would pass the range
  // checks but fail here.
  EXPECT_NE(*std::min_element(delays.begin(), delays.end()), *std::max_element(delays.begin(), delays.end()))
      << "the delay is drawn";
}

TEST_F(PickupObjectsManagerTest, WeaponPickupsComeBackTenToFourteenSecondsLaterAsTheirKind) {
  struct Case {
    int kind;
    const char* spawned;
  };
  // The last case passes a bare 7 as the kind and expects an MP5 pickup from it.
  for (const Case& c : {Case{PickupObjectsManager::MP5, "MP5Pickup"}, Case{PickupObjectsManager::AK47, "AK47Pickup"},
                        Case{7, "MP5Pickup"}}) {
    SCOPED_TRACE(c.spawned);
    Play(kPickupScene);
    PickupObjectsManager::Instance->SpawnWeapon(c.kind, {1, 2, 3});
    const double delay = UntilSpawned(c.spawned, 16.0);
    // A spawn is noticed at a frame's end, so both limits get a small allowance for the frame
    // length.
    EXPECT_GE(delay, 10.0 - 0.021);
    EXPECT_LE(delay, 14.0 + 0.021);
    // Stops the test when nothing was spawned, because calling front() on an empty vector is
    // undefined.
    ASSERT_FALSE(Named(c.spawned).empty());
    EXPECT_EQ(Named(c.spawned).front()->Parent(), At("Pickups/Weapons"));
    EXPECT_EQ(Named(c.spawned).front()->Position(), Vec3(1, 2, 3));
  }
  // Through a pickup's binding.
  Play(kPickupScene);
  // The binding in the scene passes the rifle itself as the argument, which is why the new pickup
  // is expected at the rifle's position.
  At("Rifle")->GetComponent<Pickup>()->PickUp(*At("Player")->GetComponent<FPSPlayer>());
  EXPECT_GT(UntilSpawned("AK47Pickup", 16.0), 0.0);
  EXPECT_EQ(Named("AK47Pickup").front()->Position(), Vec3(-3, 0, 4));
}

TEST_F(ModesTest, AGameOverZoneEndsThePlayThroughWhenThePlayerEntersIt) {
  for (const char* tag : {"Player", "Untagged"}) {
    SCOPED_TRACE(tag);
    Play(std::string(R"({"objects": [
      {"name": "HUD", "components": [{"type": "SceneUIManager", "gameOverDialogue": "@HUD/GameOver"}],
       "children": [{"name": "GameOver", "active": false}]},
      {"name": "Zone", "components": [{"type": "GameOverTrigger"}, {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
      {"name": "Walker", "tag": ")") +
         tag + R"(", "position": [0, 0, -20], "components": [{"type": "CharacterMover"}]}
    ]})");
    // The zone reaches 2 units from the origin and the walker starts at z = -20, so this move is a
    // real entry and not an overlap present at load.
    At("Walker")->SetPosition({0, 0, 0});
    // The dialogue comes up only after kDialogDelay; the extra 0.1 s carries the run past it. The
    // untagged walker waits just as long, so its hidden dialogue means something.
    Run(SceneUIManager::kDialogDelay + 0.1);
    EXPECT_EQ(At("HUD/GameOver")->ActiveSelf(), std::string(tag) == "Player");
  }
}

TEST_F(ModesTest, AParkedPropPlaysItsOwnParkingClip) {
  struct Case {
    const char* what;
    const char* components;
    bool playing;
  };
  // The first two props both have a Parking clip. The second also has m_Animation filled in by the
  // scene, and then the clip is expected not to play.
  const std::vector<Case> cases = {
      {"its own animation",
       R"({"type": "Animation", "clips": [{"name": "Idle", "length": 5}, {"name": "Parking", "length": 5}]},
                               {"type": "PlayParkingAnimation"})",
       true},
      {"one set in the scene", R"({"type": "Animation", "clips": [{"name": "Parking", "length": 5}]},
                                  {"type": "PlayParkingAnimation", "m_Animation": "@Prop:Animation"})",
       false},
      {"no animation", R"({"type": "PlayParkingAnimation"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(std::string(R"({"objects": [{"name": "Prop", "components": [)") + c.components + "]}]}");
    Frames(1);
    auto* anim = At("Prop")->GetComponent<Animation>();
    // The last case has no Animation, so the pointer is null and the expression gives false
    // without calling IsPlaying.
    EXPECT_EQ(anim && anim->IsPlaying("Parking"), c.playing);
  }
}

}  // namespace
}  // namespace hedgerow::test
