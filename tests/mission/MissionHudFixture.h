/*
 * Builds a playable HUD scene from JSON text and runs it in a test engine, frame by frame. SetUp
 * resets the shared statics, registers the component types, adds the scene texts and sets the ad
 * and remote defaults; Start then picks mode and level, loads the scene and runs its first frames.
 * Tests drive the HUD through button presses, stepped time or a forced win, and read the outcome
 * from scene objects, engine systems and the service journal. Helpers that reach the HUD or the
 * scene's AdsManager need Start to have run first.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PeerStandIns.h"
#include "ShippedContent.h"
#include "audio/AudioManager.h"
#include "audio/RegisterAudioGame.h"
#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/CoreRuntime.h"
#include "core/CoreStatics.h"
#include "core/DataManager.h"
#include "core/RegisterCore.h"
#include "mission/RegisterMissionHud.h"
#include "mission/SceneUIManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/RegisterFps.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/RegisterVehicles.h"
#include "platform/vehicles/RocketLauncher.h"
#include "startup/FakeLoadingAdHandler.h"
#include "startup/RegisterStartup.h"

namespace hedgerow::test {

// The dialog buttons of the HUD scene, each bound to SceneUIManager::ButtonPressed with itself.
inline const std::vector<std::string>& HudButtonNames() {
  // This one list feeds both the scene text and the paths used by Press, so a name added here gets
  // its object, its click binding and a working Press call together.
  static const std::vector<std::string> names = {"Pause", "Resume",      "Restart",  "Next", "Home",
                                                 "Ok",    "RestartNoAd", "HomeNoAd", "Other"};
  return names;
}

// A gameplay scene with the HUD and what it talks to: the ad facade, the progress store, the
// audio manager, the sun, the player, a rocket launcher, a rewarded-video panel and the
// ad-loading overlay.
inline std::string HudSceneJson() {
  std::string buttons;
  for (auto& name : HudButtonNames()) {
    // The comma goes in front of every entry but the first, which keeps the JSON array free of a
    // trailing comma.
    if (!buttons.empty()) buttons += ",";
    // The name is spliced in twice: as the object's name and inside the path of the click
    // argument. For "Pause" the argument reads "@HUD/Buttons/Pause:Button", the very button being
    // defined.
    buttons += R"({"name": ")" + name + R"(", "components": [{"type": "Button", "onClick": [{"target": "@HUD",
      "component": "SceneUIManager", "operation": "ButtonPressed", "argument": "@HUD/Buttons/)" +
               name + R"(:Button"}]}]})";
  }
  // Values starting with "@" are paths to objects in this same text, with ":Type" picking a
  // component, so renaming or moving an object means changing each path that mentions it. Only
  // index 6 of isClaimWeaponLevel is true, so a test of the claim popup has to choose its level
  // with that in mind. The nightModeAmbience block has no dustParticle, unlike the other three.
  return R"({"objects": [
    {"name": "Ads", "components": [{"type": "AdsManager"}]},
    {"name": "Data", "components": [{"type": "_DataManager"}]},
    {"name": "Audio", "components": [{"type": "AudioSource"},
      {"type": "AudioManager", "bgSound": "gameplay_music_1", "buttonSound": "click",
       "levelCompleteSound": "level_complete", "LevelFailSound": "level_fail",
       "counter_AudioSource": "@Audio/Counter:AudioSource"}],
     "children": [{"name": "Counter", "components": [{"type": "AudioSource", "clip": "coin_counter"}]}]},
    {"name": "Sun", "components": [{"type": "Light", "lightType": "directional"}]},
    {"name": "Player", "components": [{"type": "FPSPlayer", "hitPoints": 100, "maximumHitPoints": 100}]},
    {"name": "Launcher", "components": [{"type": "RocketLauncher", "crosshair": "@Launcher/Crosshair"}],
     "children": [{"name": "Crosshair"}]},
    {"name": "Dust", "children": [{"name": "Day"}, {"name": "Night"}, {"name": "Zombie"}]},
    {"name": "Rain", "active": false},
    {"name": "NativeAnchor"},
    {"name": "RewardPanel", "active": false,
     "components": [{"type": "RewardedVideo", "RewardedVideoPanel": "@RewardPanel"}]},
    {"name": "AdLoading", "active": false,
     "components": [{"type": "FakeLoadingAdHandler", "timeToEnable_Cross_BTN": 1, "tapToContinue_BTN": "@AdLoading/Continue"}],
     "children": [{"name": "Continue", "active": false}]},
    {"name": "HUD", "components": [{"type": "SceneUIManager",
      "claimWeaponPopup": "@HUD/Claim", "descriptionText": "@HUD/Claim/Description:Text",
      "cancel_Button": "@HUD/Claim/Cancel", "watchVideo_Button": "@HUD/Claim/Watch",
      "continue_Button": "@HUD/Claim/Continue",
      "weaponImages": ["@HUD/Claim/Gun0:Image", "@HUD/Claim/Gun1:Image", "@HUD/Claim/Gun2:Image",
                       "@HUD/Claim/Gun3:Image", "@HUD/Claim/Gun4:Image", "@HUD/Claim/Gun5:Image",
                       "@HUD/Claim/Gun6:Image"],
      "isClaimWeaponLevel": [false, false, false, false, false, false, true, false, false, false, false, false],
      "gameCompleteStars": "@HUD/Stars", "autoFire": "@HUD/AutoFire:Toggle",
      "nightModeEffect": "@HUD/NightEffect", "nightMode_BTN": "@HUD/NightButton",
      "fPSPlayer": "@Player:FPSPlayer", "mirrorEffect": "@HUD/Mirror", "ad_Loading": "@AdLoading",
      "rain": "@Rain", "rewardedPopupRevive": "@HUD/Revive", "zoomSlider": "@HUD/ZoomSlider",
      "zoomImage": "@HUD/ZoomImage", "killCounterText": "@HUD/KillCounter:Text",
      "pauseDialogue": "@HUD/PauseDialog", "gameOverDialogue": "@HUD/GameOverDialog",
      "gameCompleteDialogue": "@HUD/GameCompleteDialog", "objectiveDialogue": "@HUD/ObjectiveDialog",
      "doubleCoinsDialog": "@HUD/DoubleCoinsDialog", "headshotImage": "@HUD/HeadShot",
      "fireButtonRocketLauncher": "@HUD/FireRL", "autoShootFireButton": "@HUD/Fire:Button",
      "totalKillText": "@HUD/TotalKill:Text", "totalHeadShotsText": "@HUD/TotalHeadShots:Text",
      "totalScoreText": "@HUD/TotalScore:Text", "totalKillCollonText": "@HUD/KillColon:Text",
      "totalHeadShotsCollonText": "@HUD/HeadShotColon:Text", "loading": "@HUD/Loading",
      "minimapCanvas": "@HUD/Minimap", "tips": ["Stay in cover..."], "tipsText": "@HUD/Loading/Tip:Text",
      "loadingText": "@HUD/Loading/Label:Text", "tutorialWindow": "@HUD/Tutorial",
      "targetDistanceIndicator": "@HUD/Distance", "distanceText": "@HUD/DistanceText:Text",
      "fpsPlayer": "@Player:FPSPlayer",
      "dayAmbiance": {"skyColor": [1, 0.9, 0.8], "equatorColor": [0.8, 0.8, 0.7], "groundColor": [0.5, 0.4, 0.3],
        "fogColor": [0.9, 0.9, 1], "directionalLightColor": [1, 0.95, 0.9], "directionalLightIntensity": 1.2,
        "skyBox": "DaySky", "dustParticle": "@Dust/Day"},
      "nightAmbiance": {"skyColor": [0.1, 0.1, 0.3], "equatorColor": [0.05, 0.05, 0.2], "groundColor": [0.02, 0.02, 0.1],
        "fogColor": [0.1, 0.1, 0.2], "directionalLightColor": [0.4, 0.4, 0.7], "directionalLightIntensity": 0.3,
        "skyBox": "NightSky", "dustParticle": "@Dust/Night"},
      "zombieModeAmbience": {"skyColor": [0.3, 0.5, 0.3], "equatorColor": [0.2, 0.4, 0.2], "groundColor": [0.1, 0.2, 0.1],
        "fogColor": [0.3, 0.4, 0.3], "directionalLightColor": [0.6, 0.8, 0.6], "directionalLightIntensity": 0.5,
        "skyBox": "ZombieSky", "dustParticle": "@Dust/Zombie"},
      "nightModeAmbience": {"skyColor": [0, 0.2, 0], "equatorColor": [0, 0.15, 0], "groundColor": [0, 0.1, 0],
        "fogColor": [0, 0.1, 0], "directionalLightColor": [0.2, 0.6, 0.2], "directionalLightIntensity": 0.4,
        "skyBox": "NightModeSky"},
      "sceneDirectionalLight": "@Sun:Light", "nativeAdObject": "@NativeAnchor"}],
     "children": [
      {"name": "KillCounter", "components": [{"type": "Text"}]},
      {"name": "ObjectiveDialog", "active": false},
      {"name": "PauseDialog"}, {"name": "GameOverDialog"}, {"name": "GameCompleteDialog"},
      {"name": "DoubleCoinsDialog", "active": false}, {"name": "Revive", "active": false},
      {"name": "Stars", "active": false}, {"name": "HeadShot", "active": false},
      {"name": "NightButton"}, {"name": "NightEffect", "active": false}, {"name": "Mirror", "active": false},
      {"name": "ZoomSlider", "active": false}, {"name": "ZoomImage", "active": false},
      {"name": "Tutorial"}, {"name": "Minimap"},
      {"name": "Distance", "active": false}, {"name": "DistanceText", "active": false, "components": [{"type": "Text"}]},
      {"name": "FireRL", "active": false, "children": [{"name": "Count", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
      {"name": "Fire", "components": [{"type": "Button"}, {"type": "EventTrigger"}]},
      {"name": "AutoFire", "components": [{"type": "Toggle", "isOn": true}]},
      {"name": "Mute", "components": [{"type": "Toggle", "isOn": true}]},
      {"name": "TotalKill", "components": [{"type": "Text"}]},
      {"name": "TotalHeadShots", "components": [{"type": "Text"}]},
      {"name": "TotalScore", "components": [{"type": "Text"}]},
      {"name": "KillColon", "components": [{"type": "Text"}]},
      {"name": "HeadShotColon", "components": [{"type": "Text"}]},
      {"name": "Loading", "active": true, "children": [
        {"name": "Tip", "components": [{"type": "Text"}]}, {"name": "Label", "components": [{"type": "Text"}]}]},
      {"name": "Claim", "active": false, "children": [
        {"name": "Description", "components": [{"type": "Text", "text": "Watch a video to claim this gun"}]},
        {"name": "Cancel"}, {"name": "Watch"}, {"name": "Continue", "active": false},
        {"name": "Gun0", "active": false, "components": [{"type": "Image"}]},
        {"name": "Gun1", "active": false, "components": [{"type": "Image"}]},
        {"name": "Gun2", "active": false, "components": [{"type": "Image"}]},
        {"name": "Gun3", "active": false, "components": [{"type": "Image"}]},
        {"name": "Gun4", "active": false, "components": [{"type": "Image"}]},
        {"name": "Gun5", "active": false, "components": [{"type": "Image"}]},
        {"name": "Gun6", "active": false, "components": [{"type": "Image"}]}]},
      {"name": "Buttons", "children": [)" +
         buttons + R"(]}
     ]}
  ]})";
}

// A fresh engine on the shipped content (translations, clips) with an in-memory store, the
// game's components registered, and every class-wide value back at its start value.
class MissionHudTest : public ::testing::Test {
 protected:
  // Default step in seconds for Run, and the fixed step of RunUntil; ten of them make one second
  // of frames.
  static constexpr double kFrame = 0.1;

  // These values live outside the engine, so a new engine alone would still see what the previous
  // test left in them.
  static void ResetStatics() {
    ResetCoreStatics();
    ResetMissionHudStatics();
    AudioManager::Instance.Reset();
  }
  void SetUp() override {
    // Comes first so that nothing registered or attached below starts from a previous test's
    // state.
    ResetStatics();
    Registry& types = engine.Types();
    RegisterCoreComponents(types);
    RegisterGameAudioComponents(types);
    RegisterStartupComponents(types);
    RegisterFpsComponents(types);
    RegisterVehiclesComponents(types);
    RegisterMissionHudComponents(types);
    CoreRuntime::Attach(engine);
    // Adding a scene only stores its text under a name. Loading waits for Start, which leaves a
    // test free to change ads, remote values or the store beforehand.
    engine.GetContent().AddScene("Hud", HudSceneJson());
    // Gives a load of "MainMenu" a minimal scene to find.
    engine.GetContent().AddScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    // Ads come up and rewarded videos are ready unless a test says otherwise.
    Ads().Initialize(true);
    Ads().SetRewardedAvailable(true);
    // Remote switches off by default: each screen shows its own ads at once.
    SetRemote({{"Success", 0}, {"Fail", 0}, {"Pause", 0}});
  }
  // GoogleTest calls this before it destroys the fixture, so the statics are cleared while the
  // engine member still exists.
  void TearDown() override { ResetStatics(); }

  void SetRemote(const std::map<std::string, std::int64_t>& values) {
    // Copies the plain integers into the RemoteValue map that SetDefaults is given, so tests can
    // write short literal lists.
    std::map<std::string, RemoteValue> defaults;
    for (auto& [key, value] : values) defaults[key] = value;
    engine.StandIns().RemoteConfig().SetDefaults(defaults);
  }

  // Builds the scene, lets `beforeFirstFrame` adjust it, then runs its first frame.
  void Start(int mode, int level, const std::function<void()>& beforeFirstFrame = {}) {
    // Mode and level are written before the load, so components already see them while the scene
    // is being built.
    Constants::modeSelection_Index = mode;
    Constants::levelSelected = level;
    ASSERT_TRUE(engine.LoadScene("Hud"));
    engine.Step(0);  // the scene is built at the end of this frame
    ASSERT_NE(Hud(), nullptr);
    // Runs after the HUD is known to exist but before the step that gives the scene its first
    // frame, so changes made here are in place for start-up code. An empty function tests false
    // and is skipped.
    if (beforeFirstFrame) beforeFirstFrame();
    engine.Step(0);  // first frames
  }
  // Starts and presses "Ok", so the mission runs.
  void StartRunning(int mode = 0, int level = 3) {
    // The time scale check confirms that "Ok" really left the game running, so later timed steps
    // are not spent in a halted mission.
    Start(mode, level);
    Press("Ok");
    ASSERT_EQ(engine.TimeScale(), 1.0);
  }

  // Looked up afresh on each call instead of being stored, so it follows whatever instance is
  // current; Start asserts that it is not null.
  SceneUIManager* Hud() const { return SceneUIManager::instance.Get(); }
  GameObject* Obj(const std::string& path) const { return engine.FindByPath(path); }
  // Reports the object's own flag and ignores its parents, so a child can be active here while the
  // dialog around it is switched off. A path that finds nothing also gives false, so a false
  // result does not prove that the object exists.
  bool Active(const std::string& path) const {
    GameObject* o = Obj(path);
    return o && o->ActiveSelf();
  }
  // Gives null when the path finds no object, so callers must check before dereferencing unless
  // the scene text guarantees the component.
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // The marker text makes a comparison fail with a readable message when the object or its Text is
  // absent, and keeps that case distinct from an empty label.
  std::string TextOf(const std::string& path) const {
    Text* t = Get<Text>(path);
    return t ? t->text : "<no text>";
  }
  // The button is dereferenced without a check, so the name must come from HudButtonNames and the
  // HUD scene must be loaded. The result is whatever Click returns.
  bool Press(const std::string& button) { return Get<Button>("HUD/Buttons/" + button)->Click(); }

  // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
  // without it Run(1.0) would take an eleventh step. A length that is no multiple of the frame
  // rounds up, so Run(0.25) takes three steps and covers 0.3 seconds.
  void Run(double seconds, double frame = kFrame) {
    for (double t = 0; t < seconds - 1e-9; t += frame) engine.Step(frame);
  }
  // Steps until the condition holds (at most `limit` real seconds); false when it never did.
  bool RunUntil(const std::function<bool()>& condition, double limit = 30.0) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // extra test after the loop catches a condition that becomes true in the very last step.
    for (double t = 0; t < limit; t += kFrame) {
      if (condition()) return true;
      engine.Step(kFrame);
    }
    return condition();
  }

  // The kills and head shots of a mission, as the shot rules leave them, then its last kill.
  void WinMission(int kills, int headShots) {
    // The counters must be set before GameComplete is called, so that it finds the finished tally.
    // WinMission(10, 3) leaves 10 of 10 enemies killed, 3 of them by head shot. No shots are
    // simulated, and the HUD must already exist.
    Constants::totalEnemies = kills;
    Constants::killCounter = kills;
    Constants::headShotCounter = headShots;
    Hud()->GameComplete();
  }

  AdStandIn& Ads() { return engine.StandIns().Ads(); }
  SettingsStore& Store() { return engine.Store(); }
  Audio& Sound() { return engine.System<Audio>(); }
  RenderSettings& Render() { return engine.System<RenderSettings>(); }
  ServiceJournal& Journal() { return engine.StandIns().Journal(); }

  // Ad calls from the journal index on, without notifications or availability checks.
  std::vector<std::string> AdCalls(size_t since) const {
    // Journal entries are matched against these names exactly, so an ad call that is not listed
    // here is dropped from the result without notice.
    static const char* const kCalls[] = {"ShowBanner", "HideBanner",   "ShowInterstitial", "ShowNative",
                                         "HideNative", "ShowRewarded", "LoadRewarded"};
    std::vector<std::string> out;
    // Journal() is not const while this method is, hence the cast; the journal is only read.
    // Taking its position before an action and passing it as `since` limits the result to what
    // followed.
    for (auto& e : const_cast<MissionHudTest*>(this)->Journal().Since(since)) {
      if (e.service != "ads") continue;
      // The names are distinct, so an entry is added at most once. A "HideBanner" with detail
      // "view=1" becomes "HideBanner view=1", and an empty detail leaves the bare call without a
      // trailing space.
      for (const char* call : kCalls)
        if (e.call == call) out.push_back(e.detail.empty() ? e.call : e.call + " " + e.detail);
    }
    return out;
  }
  // Analytics events from the journal index on.
  std::vector<std::string> Events(size_t since = 0) const {
    // Keeps only the detail of each LogEvent entry, in journal order. With the default index 0 it
    // reaches back to the start of the test's journal.
    std::vector<std::string> out;
    for (auto& e : const_cast<MissionHudTest*>(this)->Journal().Since(since))
      if (e.call == "LogEvent") out.push_back(e.detail);
    return out;
  }
  // "HideBanner view=1" ... with the banner views of the scene's AdsManager.
  std::string SmallView() const { return "view=" + std::to_string(AdsManager::Instance->FirstBannerView()); }
  // The view number is read from the live AdsManager, so expectations need no fixed numbers but do
  // need the scene loaded.
  std::string BigView() const { return "view=" + std::to_string(AdsManager::Instance->SecondBannerView()); }
  // The first view comes before the second, and comparing vectors is sensitive to that order.
  std::vector<std::string> HideBanners() const { return {"HideBanner " + SmallView(), "HideBanner " + BigView()}; }

  // A plain member, so GoogleTest's new fixture object per test brings a new engine, constructed
  // before SetUp runs.
  Engine engine{test::ShippedContent()};
};

// Joins lists of ad calls.
inline std::vector<std::string> Calls(std::initializer_list<std::vector<std::string>> parts) {
  // Parts are appended in the order given, so Calls({HideBanners(), {"ShowInterstitial"}}) yields
  // three entries with the interstitial last, ready to compare with AdCalls.
  std::vector<std::string> out;
  for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace hedgerow::test
