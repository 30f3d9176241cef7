#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PeerStandIns.h"
#include "audio/AudioManager.h"
#include "audio/RegisterAudioGame.h"
#include "core/Constants.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "mission/EnemyAi.h"
#include "mission/MissionRules.h"
#include "mission/RegisterMissionHud.h"
#include "mission/RegisterMissionLevel.h"
#include "mission/RegisterMissionRules.h"
#include "mission/SceneUIManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraController.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/CharacterWalker.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/WanderingAI.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/motion/PathMover.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

namespace hedgerow::test {

// The game's rules, noting what a character was as it left the scene: a dead character's
// component is freed at the end of its frame, so tests read its last state from here.
class WatchedMissionRules : public MissionRules {
 public:
  struct Death {
    float hitPoints = 0.0f;
    bool lastHitFromPlayer = false;
    GameObject* attacker = nullptr;
    Vec3 attackerPos{};
  };
  using MissionRules::MissionRules;
  void CharacterRemoved(CharacterDamage& c) override {
    deaths[c.Object().Name()] = {c.hitPoints, c.lastHitFromPlayer, c.attacker.Get(), c.attackerPos};
    MissionRules::CharacterRemoved(c);
  }
  std::map<std::string, Death> deaths;
};

// A gameplay scene built in code: the mission HUD, a player at the origin looking along +Z with a
// camera at eye height (1.7) and a rifle in hand, and makers for the targets the rules tell apart.
// The game's rules are installed and the sound setting is on. Frames are 0.02 s, one physics step
// each. Every class-wide value is back at its start value before and after each test.
class ShotScene : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;
  static constexpr float kEye = 1.7f;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  static void ResetStatics() {
    ResetCoreStatics();
    SceneUIManager::instance.Reset();
    AudioManager::Instance.Reset();
    CoverSequence::Instance.Reset();
    ResetMissionLevelStatics();
    ResetMissionRulesStatics();
  }

  void SetUp() override {
    ResetStatics();
    Registry& types = engine.Types();
    RegisterCoreComponents(types);
    RegisterGameAudioComponents(types);
    RegisterMissionHudComponents(types);
    RegisterMissionLevelComponents(types);
    RegisterMissionRulesComponents(types);
    for (const char* clip : {"shot", "flesh", "marker", "pain", "death", "scream", "npcshot", "music", "bulletdeath"})
      Sound().RegisterClip(clip, 0.5);
    Store().SetInt(Constants::soundPref, 1);
    rules = std::make_shared<WatchedMissionRules>(engine);
    engine.System<Fps>().SetRules(rules);
  }
  void TearDown() override { ResetStatics(); }

  // --- the scene ---

  // The HUD with the objects the rules open and close; all but the zoom slider start hidden.
  SceneUIManager* MakeHud() {
    GameObject* root = engine.CreateObject("HUD");
    hud = root->AddComponent<SceneUIManager>();
    auto child = [&](const char* name, bool active) {
      GameObject* o = engine.CreateObject(name, root);
      o->SetActive(active);
      return o;
    };
    hud->headshotImage = child("HeadShot", false);
    hud->rewardedPopupRevive = child("Revive", false);
    hud->gameOverDialogue = child("GameOverDialog", false);
    hud->gameCompleteDialogue = child("GameCompleteDialog", false);
    hud->zoomSlider = child("ZoomSlider", true);
    hud->zoomImage = child("ZoomImage", true);
    hud->fireButtonRocketLauncher = child("FireRL", false);
    if (player) hud->fPSPlayer = hud->fpsPlayer = player;
    return hud;
  }

  FPSPlayer* MakePlayer() {
    GameObject* root = engine.CreateObject("FPS Player");
    root->SetTag("Player");
    root->SetPosition({0, 1, 0});
    root->AddComponent<CharacterMover>();
    player = root->AddComponent<FPSPlayer>();
    walker = root->AddComponent<CharacterWalker>();
    camera = engine.CreateObject("MainCamera", root);
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0, kEye - 1.0f, 0});
    camera->AddComponent<CameraController>()->playerObj = root;
    GameObject* cross = engine.CreateObject("Crosshair");
    player->crosshair = cross->AddComponent<Image>();
    return player;
  }

  // A weapon under the camera, in the player's hand: no spread, one pellet, ready at once.
  WeaponBehavior* MakeWeapon(const std::string& name = "Rifle") {
    GameObject* o = engine.CreateObject(name, camera);
    rifle = o->AddComponent<WeaponBehavior>();
    rifle->shotSpread = rifle->zoomSpread = 0.0f;
    rifle->damage = 20.0f;
    rifle->readyTime = 0.0f;
    player->currentWeapon = rifle;
    return rifle;
  }

  // A box collider child of `parent` with a tag and a layer, `at` in the parent's space.
  GameObject* Part(GameObject* parent, const std::string& name, const std::string& tag, int layer, const Vec3& at,
                   const Vec3& size = {0.8f, 0.8f, 0.4f}) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetTag(tag);
    o->SetLayer(layer);
    o->SetLocalPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  // A soldier on a path along +Z from z = `z` (ahead of the player, in the line of fire): a path
  // mover and EnemyAi on its root, a "Flesh" torso level with the camera and a "Head" above it.
  struct Soldier {
    GameObject* root;
    PathMover* mover;
    EnemyAi* ai;
    GameObject* torso;
    GameObject* head;
  };
  Soldier MakeSoldier(const std::string& name, float z, bool walking = true) {
    GameObject* route = engine.CreateObject(name + "Route");
    auto* path = route->AddComponent<WaypointPath>();
    path->curved = false;
    engine.CreateObject("A", route)->SetPosition({0, 0, z});
    engine.CreateObject("B", route)->SetPosition({0, 0, z + 60.0f});
    GameObject* root = engine.CreateObject(name);
    root->SetPosition({0, 0, z});
    auto* mover = root->AddComponent<PathMover>();
    mover->path = path;
    mover->speed = 1.0f;
    mover->moveOnStart = walking;
    auto* ai = root->AddComponent<EnemyAi>();
    GameObject* torso = Part(root, name + "Torso", "Flesh", 13, {0, kEye, 0});
    GameObject* head = Part(root, name + "Head", "Head", 13, {0, kEye + 0.6f, 0}, {0.3f, 0.3f, 0.3f});
    return {root, mover, ai, torso, head};
  }

  // A framework character (health, no path) at `at`, with a torso and a head like a soldier's.
  CharacterDamage* MakeCharacter(const std::string& name, const Vec3& at, float health = 100.0f) {
    GameObject* root = engine.CreateObject(name);
    root->SetPosition(at);
    auto* damage = root->AddComponent<CharacterDamage>();
    damage->hitPoints = health;
    Part(root, name + "Torso", "Flesh", 13, {0, kEye, 0});
    Part(root, name + "Head", "Head", 13, {0, kEye + 0.6f, 0}, {0.3f, 0.3f, 0.3f});
    return damage;
  }

  // An enemy gun at `at` (at the height of the player's middle) that hits his capsule dead on.
  NPCAttack* MakeGunman(const std::string& name, const Vec3& at, float damage) {
    GameObject* o = engine.CreateObject(name);
    o->SetPosition(at);
    auto* gun = o->AddComponent<NPCAttack>();
    gun->eyeHeight = 0.0f;
    gun->accuracy = 1.0f;
    gun->damage = damage;
    gun->fireRate = 0.0f;
    return gun;
  }

  // The first frames, then the objective dialog's "Ok": the mission runs.
  void Begin() {
    Frames(1);
    engine.SetTimeScale(1.0);
  }

  // --- acting ---

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  void AimAt(const GameObject& target) { camera->SetRotation(LookRotation(target.Position() - camera->Position())); }
  // Holds the trigger for one frame, then lets go until the next shot is due.
  void Pull() {
    player->input.fireHold = true;
    Frames(1);
    player->input.fireHold = false;
    Frames(10);
  }
  void ShootAt(const GameObject& target) {
    AimAt(target);
    Pull();
  }

  bool Shown(const char* hudChild) const {
    GameObject* o = engine.FindByPath(std::string("HUD/") + hudChild);
    EXPECT_NE(o, nullptr) << hudChild;
    return o && o->ActiveSelf();
  }

  Audio& Sound() { return engine.System<Audio>(); }
  SettingsStore& Store() { return engine.Store(); }

  bool Died(const std::string& name) const { return rules->deaths.count(name) > 0; }

  Engine engine{Options()};
  std::shared_ptr<WatchedMissionRules> rules;
  SceneUIManager* hud = nullptr;
  FPSPlayer* player = nullptr;
  CharacterWalker* walker = nullptr;
  GameObject* camera = nullptr;
  WeaponBehavior* rifle = nullptr;
};

}  // namespace hedgerow::test
