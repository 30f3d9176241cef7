#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraController.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/CharacterWalker.h"
#include "platform/fps/DamageRelay.h"
#include "platform/fps/DamageZone.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/RegisterFps.h"
#include "platform/fps/WanderingAI.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/RegisterUi.h"
#include "platform/vehicles/RegisterVehicles.h"

namespace hedgerow::test {

// Rules that write down every hook as "Hook(detail)" and otherwise keep the plain defaults.
class RecordingRules : public FpsRules {
 public:
  std::vector<std::string> calls;
  bool sound = true;
  // Who killed whom, kept because a dead character's component is gone by the end of the frame.
  struct Death {
    Ref<GameObject> attacker;
    bool fromPlayer = false;
  };
  std::map<std::string, Death> deaths;

  bool CanPlaySound() override { return sound; }
  void WeaponFirstFrame(WeaponBehavior& w) override { calls.push_back("WeaponFirstFrame(" + w.Object().Name() + ")"); }
  void WeaponFire(WeaponBehavior& w) override { calls.push_back("WeaponFire(" + w.Object().Name() + ")"); }
  void WeaponShot(WeaponBehavior& w) override { calls.push_back("WeaponShot(" + w.Object().Name() + ")"); }
  void HitObject(WeaponBehavior& w, const RaycastHit& hit, const Vec3& dir, bool second) override {
    calls.push_back("HitObject(" + hit.object->Name() + (second ? ",second)" : ",first)"));
    FpsRules::HitObject(w, hit, dir, second);
  }
  void CharacterDying(CharacterDamage& c) override {
    calls.push_back("CharacterDying(" + c.Object().Name() + ")");
    deaths[c.Object().Name()] = {c.attacker, c.lastHitFromPlayer};
  }
  void CharacterRagdolled(CharacterDamage& c, GameObject* ragdoll) override {
    calls.push_back("CharacterRagdolled(" + c.Object().Name() + "," + (ragdoll ? ragdoll->Name() : "none") + ")");
  }
  void CharacterRemoved(CharacterDamage& c) override { calls.push_back("CharacterRemoved(" + c.Object().Name() + ")"); }
  void PlayerFirstFrame(FPSPlayer&) override { calls.push_back("PlayerFirstFrame"); }
  void PlayerDied(FPSPlayer&) override { calls.push_back("PlayerDied"); }
  void NpcShot(NPCAttack& a) override { calls.push_back("NpcShot(" + a.Shooter()->Name() + ")"); }
  void WanderingDead(WanderingAI& w) override { calls.push_back("WanderingDead(" + w.Object().Name() + ")"); }
  void RelayDamage(DamageRelay& r, float damage) override {
    calls.push_back("RelayDamage(" + std::to_string(static_cast<int>(damage)) + ")");
    FpsRules::RelayDamage(r, damage);
  }
  void ZoomChanged(FPSPlayer& p, ZoomChange change) override {
    static const char* names[] = {"TapOn", "TapOff", "HoldReleased", "Prone"};
    calls.push_back(std::string("ZoomChanged(") + names[static_cast<int>(change)] + (p.zoomed ? ",on)" : ",off)"));
  }
  void ExplosionHit(Collider& c, float, const Vec3&, GameObject*) override {
    calls.push_back("ExplosionHit(" + c.Object().Name() + ")");
  }

  // The calls that start with `prefix`, in order.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

// A flat world with a player (capsule, walker, camera at eye height looking along +Z, a rifle in
// hand) and helpers for targets. Frames are 0.02 s, one physics step each.
class FpsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  void SetUp() override {
    RegisterPhysicsComponents(engine.Types());
    RegisterAudioComponents(engine.Types());
    RegisterUiComponents(engine.Types());
    RegisterFpsComponents(engine.Types());
    RegisterVehiclesComponents(engine.Types());
    rules = std::make_shared<RecordingRules>();
    Fps& fps = engine.System<Fps>();
    fps.SetRules(rules);
  }

  // A content folder of its own per test, whose clip list names every sound the tests use, so
  // that templates naming clips load.
  static EngineOptions Options() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = ::testing::TempDir() + "/fps-" + info->test_suite_name() + "-" + info->name();
    std::filesystem::create_directories(dir);
    std::ofstream clips(dir + "/clips.json");
    clips << R"({"clips": [)";
    const char* names[] = {"shot", "reload", "ready",  "empty",   "impact", "flesh",  "marker",
                           "pain", "death",  "scream", "npcshot", "boom",   "pickup", "launch"};
    for (const char* n : names) clips << (n == names[0] ? "" : ", ") << R"({"name": ")" << n << R"(", "length": 0.5})";
    clips << "]}";
    clips.close();
    EngineOptions o;
    o.contentDir = dir;
    return o;
  }

  Audio& AudioSystem() { return engine.System<Audio>(); }
  Fps& FpsSystem() { return engine.System<Fps>(); }

  // Player standing at `at` (its feet on the ground when y = 1), camera 0.7 above its centre.
  FPSPlayer* MakePlayer(const Vec3& at = {0, 1, 0}) {
    GameObject* root = engine.CreateObject("Player");
    root->SetTag("Player");
    root->SetPosition(at);
    root->AddComponent<CharacterMover>();
    player = root->AddComponent<FPSPlayer>();
    walker = root->AddComponent<CharacterWalker>();
    camera = engine.CreateObject("Camera", root);
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0, 0.7f, 0});
    auto* control = camera->AddComponent<CameraController>();
    control->playerObj = root;
    return player;
  }

  // A rifle under the camera, in the player's hand: no spread, one pellet.
  WeaponBehavior* MakeRifle(const std::string& name = "Rifle") {
    GameObject* o = engine.CreateObject(name, camera);
    rifle = o->AddComponent<WeaponBehavior>();
    rifle->shotSpread = 0.0f;
    rifle->zoomSpread = 0.0f;
    rifle->damage = 20.0f;
    rifle->readyTime = 0.0f;
    player->currentWeapon = rifle;
    return rifle;
  }

  // A character whose root stands at `at`, with a torso box at chest height (1.7, level with
  // the camera) and, optionally, an arm box half a unit in front of it.
  CharacterDamage* MakeCharacter(const std::string& name, const Vec3& at, bool withArm = false) {
    GameObject* root = engine.CreateObject(name);
    root->SetPosition(at);
    root->SetLayer(13);
    auto* health = root->AddComponent<CharacterDamage>();
    GameObject* torso = engine.CreateObject(name + "Torso", root);
    torso->SetTag("Flesh");
    torso->SetLocalPosition({0, 1.7f, 0});
    torso->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.4f});
    if (withArm) {
      GameObject* arm = engine.CreateObject(name + "Arm", root);
      arm->SetTag("Flesh");
      arm->SetLocalPosition({0, 1.7f, -0.5f});
      arm->AddComponent<BoxCollider>()->SetSize({0.6f, 0.3f, 0.2f});
    }
    return health;
  }

  BoxCollider* MakeWall(const std::string& name, const Vec3& at, const Vec3& size = {4, 4, 0.5f}) {
    GameObject* o = engine.CreateObject(name);
    o->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // Holds the trigger for one frame, then lets go long enough for the next shot to be due.
  void Shoot() {
    player->input.fireHold = true;
    Frames(1);
    player->input.fireHold = false;
    Frames(10);
  }

  Engine engine{Options()};
  std::shared_ptr<RecordingRules> rules;
  FPSPlayer* player = nullptr;
  CharacterWalker* walker = nullptr;
  GameObject* camera = nullptr;
  WeaponBehavior* rifle = nullptr;
};

}  // namespace hedgerow::test
