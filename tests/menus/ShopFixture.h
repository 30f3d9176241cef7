/*
 * Builds a small shop for tests: a scene written as JSON, a one-clip content folder, and a test
 * class that owns the engine running them. Setup creates an engine with an empty store but loads
 * no scene, so a test first writes its coins or other settings and then calls `Start`, which
 * registers the scene and runs its first frames. From there a test presses buttons and runs time,
 * and reads the results from the scene, the store, the service journal or the audio entries. Scene
 * references are plain strings, so a renamed object has to be renamed in every path that mentions
 * it.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/RegisterAudioGame.h"
#include "core/CoreRuntime.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "menus/MenuManager.h"
#include "menus/RegisterMenusShop.h"
#include "menus/TopPanel_ViewPresenter.h"
#include "mission/RewardedVideo.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/RegisterStartup.h"
#include "startup/StartupStatics.h"

namespace hedgerow::shoptest {

// A content folder with the one clip the shop plays.
inline std::string ShopContentDir() {
  // One folder per process: ctest runs tests in parallel, and a file rewritten by one run while
  // another reads it reads as empty.
  std::string dir = ::testing::TempDir() + "/shop-content-" + std::to_string(::getpid());
  // Succeeds without effect when the folder already exists, which happens whenever one process
  // builds a second engine.
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the path is handed on.
  std::ofstream(dir + "/clips.json") << R"({"clips": [{"name": "maxed", "length": 0.8}]})";
  return dir;
}

// One button binding of a scene file; `argument` is JSON, empty for none.
inline std::string Bind(const std::string& target, const std::string& component, const std::string& operation,
                        const std::string& argument = "") {
  // The pieces are joined as they are, without escaping. Target A, component B, operation C and
  // argument true give {"target": "@A", "component": "B", "operation": "C", "argument": true}. A
  // text argument must therefore bring its own quotes.
  std::string b =
      R"({"target": "@)" + target + R"(", "component": ")" + component + R"(", "operation": ")" + operation + "\"";
  // Without an argument the key is left out altogether, instead of being written as an empty value
  // that would break the JSON.
  if (!argument.empty()) b += R"(, "argument": )" + argument;
  return b + "}";
}

// The menu scene's shop in miniature: the controller with its top bar, overlay and loading
// screen, and the gun screen with four guns (only the first free), its rewarded-video panel and
// the two equipment panels. The gun screen starts hidden, as a level list opens it.
inline std::string MenuScene(const std::string& tipsJson, int grenadePrice = 100) {
  // "@path" refers to an object and "@path:Type" to a component on it. Next and Previous call the
  // same `Gun_Change` and differ only in the argument true or false. The guns start at height 5
  // while the three places lie at height 0, so a gun that was moved to a place can be told from an
  // untouched one. Likewise the fills start at 0, so another value shows that the shop's code set
  // it. `tipsJson` and the grenade price are pasted in as raw JSON.
  return R"({"objects": [
  {"name": "Data", "components": [{"type": "_DataManager"}]},
  {"name": "Ads", "components": [{"type": "AdsManager"}]},
  {"name": "Sound", "components": [{"type": "AudioSource"},
    {"type": "_SoundManager", "_audioSource": "@Sound:AudioSource", "_maxedOutClip": "maxed"}]},
  {"name": "Menu", "components": [{"type": "MenuManager",
    "ad_Loading": "@Canvas/AdLoading", "loadingScreen": "@Canvas/Loading",
    "nativeAD_MainMenu_GB": "@Canvas/NativeArea", "TopPanel": "@Canvas/TopBar:TopPanel_ViewPresenter",
    "GunSelectionPanel": "@Canvas/GunScreen"}]},
  {"name": "Canvas", "children": [
    {"name": "TopBar", "components": [{"type": "TopPanel_ViewPresenter", "coinsText": "@Canvas/TopBar/Coins:Text"}],
     "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
    {"name": "AdLoading", "active": false, "components": [{"type": "FakeLoadingAdHandler",
      "timeToEnable_Cross_BTN": 2.0, "tapToContinue_BTN": "@Canvas/AdLoading/Continue"}],
     "children": [{"name": "Continue", "active": false}]},
    {"name": "Loading", "active": false},
    {"name": "NativeArea"},
    {"name": "GunScreen", "active": false, "components": [{"type": "GunSelection_ViewPresenter",
      "rewardedPopup": "@Canvas/GunScreen/Rewarded", "BuyCoinBtn": "@Canvas/GunScreen/Buy",
      "guns": ["@Canvas/GunScreen/Guns/Pistol:Menu_Gun", "@Canvas/GunScreen/Guns/Rifle:Menu_Gun",
               "@Canvas/GunScreen/Guns/Shotgun:Menu_Gun", "@Canvas/GunScreen/Guns/Sniper:Menu_Gun"],
      "powerFillImage": "@Canvas/GunScreen/Power:Image", "stabilityFillImage": "@Canvas/GunScreen/Stability:Image",
      "zoomFillImage": "@Canvas/GunScreen/Zoom:Image", "capacityFillImage": "@Canvas/GunScreen/Capacity:Image",
      "text_gunName": "@Canvas/GunScreen/Name:Text", "text_tips": "@Canvas/GunScreen/Tips:Text",
      "notEnoughCoinsPanel": "@Canvas/GunScreen/NotEnough", "playButton": "@Canvas/GunScreen/Play",
      "img_weaponLock": "@Canvas/GunScreen/Lock", "img_equippedSprite": "equipped", "img_equipSprite": "equip",
      "text_gunCoinsPrice": "@Canvas/GunScreen/Price:Text",
      "btn_nextGun": "@Canvas/GunScreen/Next:Button", "btn_previousGun": "@Canvas/GunScreen/Previous:Button",
      "btn_gunEquip": "@Canvas/GunScreen/Equip:Button",
      "centerPosition": "@Canvas/GunScreen/Places/Center", "leftPosition": "@Canvas/GunScreen/Places/Left",
      "rightPosition": "@Canvas/GunScreen/Places/Right",
      "economyPopup": "@Canvas/GunScreen/Economy", "tipsToShow": )" +
         tipsJson + R"(}],
     "children": [
      {"name": "Places", "children": [
        {"name": "Center", "position": [0.3, 0, 0]}, {"name": "Left", "position": [-10.6, 0, 0]},
        {"name": "Right", "position": [10.4, 0, 0]}]},
      {"name": "Guns", "children": [
        {"name": "Pistol", "position": [0, 5, 0], "components": [{"type": "Menu_Gun", "ID": 0, "gunName": "Pistol",
          "coinsToUnlock": 0, "power": 0.2, "stability": 0.8, "zoom": 0.1, "capacity": 0.3}]},
        {"name": "Rifle", "position": [0, 5, 0], "components": [{"type": "Menu_Gun", "ID": 1, "gunName": "Rifle",
          "coinsToUnlock": 500, "power": 0.6, "stability": 0.5, "zoom": 0.4, "capacity": 0.7}]},
        {"name": "Shotgun", "position": [0, 5, 0], "components": [{"type": "Menu_Gun", "ID": 2, "gunName": "Shotgun",
          "coinsToUnlock": 800, "power": 0.9, "stability": 0.3, "zoom": 0.1, "capacity": 0.2}]},
        {"name": "Sniper", "position": [0, 5, 0], "components": [{"type": "Menu_Gun", "ID": 3, "gunName": "Sniper",
          "coinsToUnlock": 1500, "power": 1.0, "stability": 0.6, "zoom": 1.0, "capacity": 0.1}]}]},
      {"name": "Power", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "Stability", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "Zoom", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "Capacity", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "Name", "components": [{"type": "Text"}]},
      {"name": "Tips", "components": [{"type": "Text"}]},
      {"name": "Price", "components": [{"type": "Text"}]},
      {"name": "Next", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen", "GunSelection_ViewPresenter", "Gun_Change", "true") + R"(]}]},
      {"name": "Previous", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen", "GunSelection_ViewPresenter", "Gun_Change", "false") + R"(]}]},
      {"name": "Equip", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen", "GunSelection_ViewPresenter", "OnClick_GunEquip") + R"(]},
        {"type": "Image", "sprite": "equip"}]},
      {"name": "Buy", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen", "GunSelection_ViewPresenter", "BuyFromCoins") + R"(]}]},
      {"name": "Play", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen", "GunSelection_ViewPresenter", "OnClick_PlayGunSelection") + R"(]}]},
      {"name": "GrenadeVideo", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen", "GunSelection_ViewPresenter", "Grenade_RewardedVideo") + R"(]}]},
      {"name": "Lock"},
      {"name": "NotEnough", "active": false}, {"name": "Economy", "active": false},
      {"name": "Rewarded", "active": false,
       "components": [{"type": "RewardedVideo", "RewardedVideoPanel": "@Canvas/GunScreen/Rewarded"}]},
      {"name": "Armor", "active": false, "components": [{"type": "ArmorPanel_ViewPresenter",
        "img_armorDurabilityFill": "@Canvas/GunScreen/Armor/Fill:Image", "text_armorPrice": "@Canvas/GunScreen/Armor/Price:Text",
        "btn_upgradeArmor": "@Canvas/GunScreen/Armor/Upgrade:Button", "btn_equipArmor": "@Canvas/GunScreen/Armor/Equip:Button",
        "img_equipped": "armor_on", "img_equip": "armor_off"}],
       "children": [
        {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]},
        {"name": "Price", "components": [{"type": "Text"}]},
        {"name": "Upgrade", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen/Armor", "ArmorPanel_ViewPresenter", "Upgrade_Armor") + R"(]}]},
        {"name": "Equip", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen/Armor", "ArmorPanel_ViewPresenter", "Equip_Armor") + R"(]},
          {"type": "Image"}]}]},
      {"name": "Grenades", "active": false, "components": [{"type": "GrenadePanel_ViewPresenter",
        "grenadePrice": )" +
         std::to_string(grenadePrice) + R"(,
        "btn_grenadeBuy": "@Canvas/GunScreen/Grenades/Buy:Button", "text_grenadePrice": "@Canvas/GunScreen/Grenades/Price:Text",
        "text_grenadeCounter": "@Canvas/GunScreen/Grenades/Counter:Text", "grenadeFillImage": "@Canvas/GunScreen/Grenades/Fill:Image"}],
       "children": [
        {"name": "Buy", "components": [{"type": "Button", "onClick": [)" +
         Bind("Canvas/GunScreen/Grenades", "GrenadePanel_ViewPresenter", "Buy_Grenade") + R"(]}]},
        {"name": "Price", "components": [{"type": "Text"}]},
        {"name": "Counter", "components": [{"type": "Text"}]},
        {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]}]}]}
  ]}
]})";
}

// Has to be a complete JSON array, because `MenuScene` pastes it directly behind the "tipsToShow"
// key.
inline const char* kTips = R"(["Aim for the head", "Reload behind cover", "Never shown"])";

// Owns one engine per test and replaces it whenever `Fresh` is called. The usual order is store
// values first, then `Start`, then `Press` or `Run`, then the readers. References and pointers
// taken from the engine end with it, so none may be kept across `Fresh`.
class ShopTest : public ::testing::Test {
 protected:
  // Writes the clip file as a side effect, so the content folder is ready before the engine that
  // reads it is constructed.
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ShopContentDir();
    return o;
  }
  void SetUp() override { Fresh(); }
  void TearDown() override {
    // The engine goes before the statics are reset, so whatever its components still write to them
    // while being destroyed does not leak into the next test.
    engine_.reset();
    ResetCoreStatics();
    ResetStartupStatics();
  }

  // A new engine with an empty store and every class-wide value at its start value, so a table
  // of cases can start each case afresh.
  void Fresh() {
    // The explicit reset matters: the assignment below would construct the new engine first and
    // destroy the old one only afterwards, leaving two alive at once and the old one going down
    // after the statics were cleaned.
    engine_.reset();
    ResetCoreStatics();
    ResetStartupStatics();
    engine_ = std::make_unique<Engine>(Options());
    // The scene JSON names its component types by text, so each of them has to be registered under
    // exactly that name before a scene is loaded.
    Registry& types = engine_->Types();
    RegisterCoreComponents(types);
    RegisterStartupComponents(types);
    RegisterGameAudioComponents(types);
    RegisterShopComponents(types);
    types.Register<MenuManager>("MenuManager");
    types.Register<TopPanel_ViewPresenter>("TopPanel_ViewPresenter");
    types.Register<RewardedVideo>("RewardedVideo");
    CoreRuntime::Attach(*engine_);
    // One-object scenes under these two names, so that loading either can succeed without any real
    // level content.
    engine_->GetContent().AddScene("Gameplay", R"({"objects": [{"name": "Level"}]})");
    engine_->GetContent().AddScene("Chapter2", R"({"objects": [{"name": "Level"}]})");
  }
  Engine& E() { return *engine_; }

  // Loads the menu scene and runs its first frames, then one ordinary frame.
  void Start(const std::string& tipsJson = kTips, int grenadePrice = 100) {
    E().GetContent().AddScene("MainMenu", MenuScene(tipsJson, grenadePrice));
    // A failed `ASSERT` returns from this helper only; the calling test goes on with its next
    // statement, and later failures may just be consequences of this one.
    ASSERT_TRUE(E().LoadScene("MainMenu"));
    // The two steps of zero length build the scene and run its first frames without letting time
    // pass. After `Start` the scene's timers have therefore seen a single frame of 0.05 seconds.
    E().Step(0);  // built at the end of this frame
    E().Step(0);  // first frames
    E().Step(kFrame);
  }
  // Loads the menu scene again, as the next visit does.
  void Reload() {
    // Needs an earlier `Start`, which registered the scene and fixed its tips and grenade price.
    // Store and statics are not reset, so purchases and settings carry over as they would between
    // visits.
    ASSERT_TRUE(E().LoadScene("MainMenu"));
    E().Step(0);
    E().Step(0);
    E().Step(kFrame);
  }
  static constexpr double kFrame = 0.05;
  // Steps in frames of `frame` seconds.
  void Run(double seconds, double frame = kFrame) {
    // The margin absorbs rounding: ten additions of 0.05 end just below 0.5, and without it
    // `Run(0.5)` would step an eleventh frame. A span that is no multiple of the frame is rounded
    // up, so `Run(0.12)` takes three frames, or 0.15 seconds.
    for (double t = 0; t < seconds - 1e-9; t += frame) E().Step(frame);
  }

  GameObject* Object(const std::string& path) { return E().FindByPath(path); }
  bool Shown(const std::string& path) {
    // A missing object counts as not shown. A mistyped path therefore satisfies a check for a
    // hidden panel, so pair such a check with one that sees the same path shown.
    GameObject* o = Object(path);
    return o && o->ActiveInHierarchy();
  }
  // The path must name an existing object, since the pointer is used unchecked. This opens a panel
  // directly, without the button or menu step that leads there in play.
  void Open(const std::string& path) { Object(path)->SetActive(true); }
  void Close(const std::string& path) { Object(path)->SetActive(false); }
  template <class T>
  T& Get(const std::string& path) {
    GameObject* o = Object(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    // Throwing instead of returning null lets callers chain on the reference, and googletest
    // reports the exception as a failure with the missing type and path in its message.
    if (!c) throw std::runtime_error("no " + TypeOf<T>().name + " at " + path);
    return *c;
  }
  std::string TextOf(const std::string& path) { return Get<Text>(path).text; }
  // Tells only whether the button accepts clicks, not whether it is visible; use `Shown` for that.
  bool Usable(const std::string& path) { return Get<Button>(path).interactable; }
  float Fill(const std::string& path) { return Get<Image>(path).FillAmount(); }
  // The player's tap; false when the button is not usable.
  bool Press(const std::string& path) { return Get<Button>(path).Click(); }

  SettingsStore& Store() { return E().Store(); }
  // Reads the stored balance and not the label in the top bar, so a test can compare the two. An
  // empty store counts as 0 coins.
  int Coins() { return Store().GetInt("Coins", 0); }
  // Writes to the store alone and touches no text on the screen.
  void SetCoins(int coins) { Store().SetInt("Coins", coins); }
  ServiceJournal& Journal() { return E().StandIns().Journal(); }
  // Analytics events, in order, from the journal index on.
  std::vector<std::string> Events(size_t since = 0) {
    // To see only what one action sent, take `Journal().Size()` before it and pass that as
    // `since`. The default of 0 covers the whole journal of the current engine, including the
    // events of the start.
    std::vector<std::string> out;
    for (auto& e : Journal().Since(since))
      if (e.call == "LogEvent") out.push_back(e.detail);
    return out;
  }
  // Counts the audio entries for the clip "maxed". That name also stands in the clip file and in
  // the sound manager's "_maxedOutClip", and all three have to agree or the count stays 0.
  int MaxedOutPlays() {
    int n = 0;
    for (auto& e : E().System<Audio>().Entries())
      if (e.clip == "maxed") ++n;
    return n;
  }

 private:
  // Filled by `SetUp` and emptied by `TearDown`; the helpers above reach it through `E()`, which
  // does not check for null.
  std::unique_ptr<Engine> engine_;
};

}  // namespace hedgerow::shoptest
