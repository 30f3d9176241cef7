#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/CoreRuntime.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "menus/LevelSelection_ViewPresenter.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuMainStatics.h"
#include "menus/MenuManager.h"
#include "menus/ModeSelection.h"
#include "menus/RegisterMenusMain.h"
#include "menus/TopPanel_ViewPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/input/Input.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/FakeLoadingAdHandler.h"
#include "startup/RegisterStartup.h"
#include "startup/StartupStatics.h"
#include "support/SceneProbe.h"

namespace hedgerow::menutest {

// Modes with a level list, and the controller's panel of each.
struct ListOfMode {
  int mode;
  const char* panel;
};
// Each path repeats the one LevelList builds from the mode, so the two must change together. The
// order counts too, because MenuScene pairs the entries by position with the controller's numbered
// fields.
inline const std::vector<ListOfMode> kLevelLists = {{0, "Canvas/Levels0"}, {1, "Canvas/Levels1"},
                                                    {2, "Canvas/Levels2"}, {7, "Canvas/Levels7"},
                                                    {8, "Canvas/Levels8"}, {9, "Canvas/Levels9"}};

// Sets the length of all four arrays in LevelList: the levels are L0 to L9 and their sprites
// level0 to level9.
constexpr int kLevelButtons = 10;

// Refers to a component on an object, as in "@Canvas/Chapters/P1:Button". Without the ":type" part
// a reference means the object itself.
inline std::string ComponentRef(const std::string& path, const char* type) { return "@" + path + ":" + type; }

// A level list of ten levels, locked as a scene lays it out: level 0 open, every other level
// unusable with its lock image and watch-video marker showing. Every button has a
// press-and-release trigger.
inline Json LevelList(int mode) {
  // Must agree with the "name" given to the panel below, or the references built from it point at
  // nothing.
  const std::string root = "Canvas/Levels" + std::to_string(mode);
  Json buttons = Json::array(), locks = Json::array(), markers = Json::array(), children = Json::array();
  Json sprites = Json::array();
  // All arrays are filled in the same pass, so index i of the buttons, locks, markers and sprites
  // belongs to the same level.
  for (int i = 0; i < kLevelButtons; ++i) {
    const std::string name = "L" + std::to_string(i);
    // Only level 0 starts usable and without its lock. "Video" has no "active" entry, so the
    // marker starts showing on level 0 as well.
    children.push_back({{"name", name},
                        {"components",
                         {{{"type", "Button"}, {"interactable", i == 0}},
                          {{"type", "Image"}, {"sprite", "level" + std::to_string(i)}},
                          {{"type", "EventTrigger"}}}},
                        {"children", {{{"name", "Lock"}, {"active", i != 0}}, {{"name", "Video"}}}}});
    buttons.push_back(ComponentRef(root + "/" + name, "Button"));
    locks.push_back("@" + root + "/" + name + "/Lock");
    markers.push_back("@" + root + "/" + name + "/Video");
    sprites.push_back("level" + std::to_string(i));
  }
  children.push_back({{"name", "Economy"}, {"active", false}});
  return {{"name", "Levels" + std::to_string(mode)},
          {"active", false},
          {"components",
           {{{"type", "LevelSelection_ViewPresenter"},
             {"chapterSelection", mode},
             {"btn_levelSelection", buttons},
             {"Button_Locks", locks},
             {"watchVideo_Buttons", markers},
             {"img_levelsSprites", sprites},
             {"economyPopup", "@" + root + "/Economy"}}}},
          {"children", children}};
}

// The chapter screen: eight positions with lock images and watch-video buttons (all showing),
// buttons 1 to 7 unusable, and the six progress bars at zero.
inline Json ChapterScreen() {
  const std::string root = "Canvas/Chapters";
  Json component = {{"type", "ModeSelection"}, {"watchVideo_PopUp", "@" + root + "/VideoPopup"}};
  Json locks = Json::array(), videos = Json::array(), children = Json::array();
  // Position 0 gets a lock and a video object but no button, so lockedImages and watchvideoBTNS
  // have one entry more than there are button fields. Their index is the position itself.
  for (int p = 0; p < ModeSelection::kPositions; ++p) {
    const std::string name = "P" + std::to_string(p);
    Json position = {{"name", name}, {"children", {{{"name", "Lock"}}, {{"name", "Video"}}}}};
    if (p > 0) {
      position["components"] = {{{"type", "Button"}, {"interactable", false}}};
      // The field numbers run one ahead of the positions: P1 goes into btn_CH_2 and P7 into
      // btn_CH_8.
      component["btn_CH_" + std::to_string(p + 1)] = ComponentRef(root + "/" + name, "Button");
    }
    children.push_back(position);
    locks.push_back("@" + root + "/" + name + "/Lock");
    videos.push_back("@" + root + "/" + name + "/Video");
  }
  // The bars have numbers 4 and 5 left out, the same set as the suffixes of the level panels in
  // MenuScene. Bar 6 becomes "Bar6" and fills chapter_6_FillImage and chapter_6_Text.
  for (int bar : {1, 2, 3, 6, 7, 8}) {
    const std::string name = "Bar" + std::to_string(bar);
    children.push_back({{"name", name},
                        {"components", {{{"type", "Image"}, {"fillAmount", 0}}}},
                        {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
    component["chapter_" + std::to_string(bar) + "_FillImage"] = ComponentRef(root + "/" + name, "Image");
    component["chapter_" + std::to_string(bar) + "_Text"] = ComponentRef(root + "/" + name + "/Label", "Text");
  }
  // Starts active, but stays out of sight as long as the chapter screen above it is inactive.
  children.push_back({{"name", "VideoPopup"}});
  component["lockedImages"] = locks;
  component["watchvideoBTNS"] = videos;
  return {{"name", "Chapters"}, {"active", false}, {"components", {component}}, {"children", children}};
}

// The menu scene: the controller (listed first, so its start-up runs before the panels'), the
// scene-wide services, and every panel under "Canvas". The gun screen is a bare panel here.
inline std::string MenuScene() {
  Json rankBars = Json::array();
  // "Back" starts showing and "EnergyInfo" hidden, so a test can see the main menu hide the first
  // when it is activated.
  Json topChildren = {{{"name", "Level"}, {"components", {{{"type", "Text"}}}}},
                      {{"name", "Coins"}, {"components", {{{"type", "Text"}}}}},
                      {{"name", "Energy"}, {"components", {{{"type", "Image"}}}}},
                      {{"name", "EnergyInfo"}, {"active", false}},
                      {{"name", "Back"}}};
  // The rank bars are bare objects, so they are referred to without a component type, and their
  // order in the array is their number.
  for (int i = 0; i < 6; ++i) {
    topChildren.push_back({{"name", "Rank" + std::to_string(i)}});
    rankBars.push_back("@Canvas/TopBar/Rank" + std::to_string(i));
  }
  Json canvas = Json::array();
  // The main menu is not marked inactive, so it is up as soon as the scene loads. Its children
  // start in the state opposite to the one the tests look for: "Rewarded", "Trail", "Exit" and
  // "MoreGames" are hidden until something opens them, while "ClaimReward" and "OwnBack" show
  // until something hides them.
  canvas.push_back({{"name", "MainMenu"},
                    {"components",
                     {{{"type", "MainMenu_ViewPresenter"},
                       {"rewardedPopup", "@Canvas/MainMenu/Rewarded"},
                       {"claimRewardPopup", "@Canvas/MainMenu/ClaimReward"},
                       {"coinsText", "@Canvas/MainMenu/Coins:Text"},
                       {"trailParticles", "@Canvas/MainMenu/Trail"},
                       {"exitPanelObject", "@Canvas/MainMenu/Exit"},
                       {"back_button", "@Canvas/MainMenu/OwnBack"},
                       {"MoreGamesPopup", "@Canvas/MainMenu/MoreGames"},
                       {"nativeAdObject", "@Canvas/MainMenu/NativeArea"}}}},
                    {"children",
                     {{{"name", "Rewarded"}, {"active", false}},
                      {{"name", "ClaimReward"}},
                      {{"name", "Coins"}, {"components", {{{"type", "Text"}}}}},
                      {{"name", "Trail"}, {"active", false}},
                      {{"name", "Exit"}, {"active", false}},
                      {{"name", "OwnBack"}},
                      {{"name", "MoreGames"}, {"active", false}},
                      {{"name", "NativeArea"}}}}});
  // Has a coin label of its own, apart from the main menu's, so a test can check that both follow
  // a reward.
  canvas.push_back({{"name", "TopBar"},
                    {"components",
                     {{{"type", "TopPanel_ViewPresenter"},
                       {"levelText", "@Canvas/TopBar/Level:Text"},
                       {"coinsText", "@Canvas/TopBar/Coins:Text"},
                       {"energyFillImage", "@Canvas/TopBar/Energy:Image"},
                       {"energyObject", "@Canvas/TopBar/EnergyInfo"},
                       {"backButton", "@Canvas/TopBar/Back"},
                       {"rankBars", rankBars}}}},
                    {"children", topChildren}});
  canvas.push_back(ChapterScreen());
  for (auto& list : kLevelLists) canvas.push_back(LevelList(list.mode));
  // These panels carry no components, so all a test can see of them is whether they are active.
  canvas.push_back({{"name", "GunSelection"}, {"active", false}});
  canvas.push_back({{"name", "Loading"}, {"active", false}});
  canvas.push_back({{"name", "OtherPanel"}, {"active", false}});
  canvas.push_back({{"name", "MenuNative"}});
  // Starts closed, with its continue button hidden. CloseOverlay calls the handler directly, so
  // tests need not wait for timeToEnable_Cross_BTN or press the button.
  canvas.push_back({{"name", "AdLoading"},
                    {"active", false},
                    {"components",
                     {{{"type", "FakeLoadingAdHandler"},
                       {"timeToEnable_Cross_BTN", 1.0},
                       {"tapToContinue_BTN", "@Canvas/AdLoading/Continue"}}}},
                    {"children", {{{"name", "Continue"}, {"active", false}}}}});
  canvas.push_back({{"name", "Settings"}, {"active", false}});
  // "Accept" and "Ok" start hidden and their two counterparts showing. The pop-up itself starts
  // closed, and the fixture stores the consent before the scene is loaded.
  canvas.push_back({{"name", "GDPR"},
                    {"active", false},
                    {"children",
                     {{{"name", "Accept"}, {"active", false}},
                      {{"name", "AfterAccept"}},
                      {{"name", "Ok"}, {"active", false}},
                      {{"name", "AfterOk"}}}}});

  // Some fields hold a component (":Type" at the end) and others only an object. Two names are
  // close: _modeSelection is the chapter screen, while modeSelection is the bare "OtherPanel". The
  // unnumbered _levelSelection_Panel refers to the component on Levels0, which the numbered fields
  // below also list as an object.
  Json manager = {{"type", "MenuManager"},
                  {"ad_Loading", "@Canvas/AdLoading"},
                  {"nativeAD_MainMenu_GB", "@Canvas/MenuNative"},
                  {"_modeSelection", "@Canvas/Chapters"},
                  {"MainMenuPanel", "@Canvas/MainMenu:MainMenu_ViewPresenter"},
                  {"_levelSelection_Panel", "@Canvas/Levels0:LevelSelection_ViewPresenter"},
                  {"TopPanel", "@Canvas/TopBar:TopPanel_ViewPresenter"},
                  {"GunSelectionPanel", "@Canvas/GunSelection"},
                  {"loadingScreen", "@Canvas/Loading"},
                  {"modeSelection", "@Canvas/OtherPanel"},
                  {"SettingsPopup", "@Canvas/Settings"},
                  {"GDPRPopup", "@Canvas/GDPR"},
                  {"AccetptButton", "@Canvas/GDPR/Accept"},
                  {"AfterAccetpt", "@Canvas/GDPR/AfterAccept"},
                  {"OkButton", "@Canvas/GDPR/Ok"},
                  {"AfterOk", "@Canvas/GDPR/AfterOk"}};
  // Paired by position with kLevelLists, so the suffix is not the mode: mode 0 goes into
  // _levelSelection_Panel_1, mode 7 into _levelSelection_Panel_6 and mode 9 into
  // _levelSelection_Panel_8. The loop runs over kLevelLists, so a list added there needs its
  // suffix at the same place here.
  const char* suffixes[] = {"1", "2", "3", "6", "7", "8"};
  for (size_t i = 0; i < kLevelLists.size(); ++i)
    manager[std::string("_levelSelection_Panel_") + suffixes[i]] = std::string("@") + kLevelLists[i].panel;

  // The data and ad managers are created with the scene, so tests use their Instance values only
  // after Start.
  Json scene = {{"objects",
                 {{{"name", "Menu"}, {"components", {manager}}},
                  {{"name", "Services"},
                   {"components", {{{"type", "_DataManager"}}, {{"type", "AdsManager"}}, {{"type", "_SceneManager"}}}}},
                  {{"name", "Canvas"}, {"children", canvas}}}}};
  return scene.dump();
}

inline EngineOptions MenuOptions() {
  EngineOptions o;
  // Nothing here creates this folder; the menu scene reaches the engine through AddScene instead
  // of a file.
  o.contentDir = ::testing::TempDir() + "/no-content";
  return o;
}

// A fresh engine with core, start-up and the menus registered and every class-wide value at its
// start value, and the menu scene above as "MainMenu". Tests write the store first, then Start().
class MenuTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  MenuTest() {
    // The statics outlive a test, while GoogleTest builds a new fixture for each one. They are
    // cleared before the types are registered and CoreRuntime is attached, so that nothing set up
    // below is wiped again.
    ResetAll();
    RegisterCoreComponents(engine.Types());
    RegisterStartupComponents(engine.Types());
    RegisterMainMenuComponents(engine.Types());
    CoreRuntime::Attach(engine);
    engine.GetContent().AddScene(MenuManager::kMenuScene, MenuScene());
    // Consent given on an earlier visit: the menu starts the services itself.
    SettingsKeys::GDRPEnable.Write(Store(), 1);
  }
  // The body of a destructor runs before the members are destroyed, so the statics are cleared
  // while the engine still exists.
  ~MenuTest() override { ResetAll(); }
  static void ResetAll() {
    ResetCoreStatics();
    ResetStartupStatics();
    ResetMainMenuStatics();
  }

  // Loads the menu scene and runs its first frames; the ad service has started by then.
  void Start() {
    // A failed assertion leaves only this helper, not the calling test; the frames are then
    // skipped.
    ASSERT_TRUE(engine.LoadScene(MenuManager::kMenuScene));
    Frames(3);
  }
  // Starts the remote values from a server file holding `json` and waits for the fetch, so the
  // values are in force before the menu reads them (its own start-up then changes nothing).
  void UseRemoteValues(const std::string& json) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One file per test keeps tests that run side by side from overwriting each other's values.
    // Parameterised tests have '/' in their names, which would be read as a folder, so it becomes
    // '_'.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = ::testing::TempDir() + "/menus_" + name + ".json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the fetch can read it.
    std::ofstream(path, std::ios::trunc) << json;
    // The file has to be set before iniliaze, which starts the fetch that reads it.
    engine.StandIns().RemoteConfig().SetServerFile(path);
    RemoteValues::Instance().iniliaze();
    engine.StandIns().RemoteConfig().WaitForFetch();
  }
  // Closes the ad-loading overlay, if it is open, so its closing action runs.
  void CloseOverlay() {
    // Looks at the overlay's own active flag, so calling this with a closed overlay, or before the
    // scene is loaded, does nothing and the closing action does not run twice.
    if (GameObject* overlay = engine.FindByPath("Canvas/AdLoading"); overlay && overlay->ActiveSelf())
      overlay->GetComponent<FakeLoadingAdHandler>()->Close();
  }
  // Runs n engine steps of `frame` seconds each. A longer frame passes time quickly: Frames(2,
  // 0.5) advances one second in two steps.
  void Frames(int n, double frame = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(frame);
  }

  GameObject* Obj(const std::string& path) { return test::ObjectAt(engine, path); }
  template <class T>
  T* Get(const std::string& path) {
    // Gives null both for a missing object and, through GetComponent, for an object without that
    // component, so callers that dereference the result need both to be there.
    GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // True only if the object and all its parents are active. A path that does not exist also gives
  // false, so a mistyped path passes an EXPECT_FALSE.
  bool Active(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o && o->ActiveInHierarchy();
  }

  // Taken from the static instance, unlike the panels below, which are looked up by path on each
  // call and so are not kept after being destroyed.
  MenuManager* Manager() { return MenuManager::Instance.Get(); }
  MainMenu_ViewPresenter* MainPanel() { return Get<MainMenu_ViewPresenter>("Canvas/MainMenu"); }
  TopPanel_ViewPresenter* TopBar() { return Get<TopPanel_ViewPresenter>("Canvas/TopBar"); }
  ModeSelection* Chapters() { return Get<ModeSelection>("Canvas/Chapters"); }
  // Levels(7) looks for "Canvas/Levels7"; only the modes in kLevelLists have such a panel.
  LevelSelection_ViewPresenter* Levels(int mode) {
    return Get<LevelSelection_ViewPresenter>("Canvas/Levels" + std::to_string(mode));
  }

  // Analytics events sent since the journal index, by name.
  std::vector<std::string> EventsSince(size_t since) {
    std::vector<std::string> out;
    for (auto& e : Journal().Since(since))
      if (e.call == "LogEvent") out.push_back(e.detail);
    return out;
  }
  // Without an index the whole journal is searched, including the events of the start-up.
  bool Sent(const std::string& event, size_t since = 0) {
    auto events = EventsSince(since);
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  // Ad calls since the journal index, as "call detail", without the service's notifications
  // and the availability questions.
  std::vector<std::string> AdCallsSince(size_t since) {
    // Keeps the order of the journal, so tests can compare positions to see which call came first.
    // A call without detail is listed by its name alone, with no space after it.
    std::vector<std::string> out;
    for (auto& e : Journal().Since(since))
      if (e.service == "ads" && e.call != "Notify" && e.call != "IsRewardedAvailable")
        out.push_back(e.detail.empty() ? e.call : e.call + " " + e.detail);
    return out;
  }

  // The journal lines of showing a banner in the first (ShowBanner) or second (ShowBigBanner)
  // banner view of the scene's ad manager.
  std::string BannerCall(int placement) {
    // Must match the text AdCallsSince makes of an entry: for view 5 and placement 2 it is
    // "ShowBanner view=5 placement=2". The view number comes from the ad manager, so the scene has
    // to be loaded first.
    return "ShowBanner view=" + std::to_string(AdsManager::Instance->FirstBannerView()) +
           " placement=" + std::to_string(placement);
  }
  std::string BigBannerCall(int placement) {
    // Differs from BannerCall only in the view, which is how a test tells the two banners apart
    // when the placement is the same.
    return "ShowBanner view=" + std::to_string(AdsManager::Instance->SecondBannerView()) +
           " placement=" + std::to_string(placement);
  }
  // Needs no ad manager, because a native ad is identified by its placement and the path of the
  // object it is anchored to.
  static std::string NativeCall(int placement, const std::string& anchor) {
    return "ShowNative placement=" + std::to_string(placement) + " anchor=" + anchor;
  }

  int Progress(int mode) { return SettingsKeys::LevelsUnlockedOfMode.Read(Store(), mode); }
  // To have the panels read this progress as they start, write it before Start.
  void SetProgress(int mode, int levels) { SettingsKeys::LevelsUnlockedOfMode.Write(Store(), mode, levels); }

  ServiceJournal& Journal() { return engine.StandIns().Journal(); }
  AdStandIn& Ads() { return engine.StandIns().Ads(); }
  SettingsStore& Store() { return engine.Store(); }
  Log& GetLog() { return engine.GetLog(); }
  Input& GetInput() { return engine.System<Input>(); }

  // Built before the constructor body runs, so the registration there already has an engine to
  // work on.
  Engine engine{MenuOptions()};
};

}  // namespace hedgerow::menutest
