/*
 * Builds the surroundings of the classic menu tests: a content folder on disk, a scene described
 * in JSON and an engine that knows the component types. The folder is written while the engine
 * member is being constructed; the fixture's constructor then resets the class-wide values,
 * registers the types and attaches the core runtime. A test fills the store, calls Start() to load
 * the scene and run its first frames, and from then on presses and steps. The lookup helpers
 * depend on the object paths laid down in ClassicScene(), so a renamed object has to be changed in
 * both the scene and the tests.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/RegisterAudioGame.h"
#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/Constants.h"
#include "core/CoreRuntime.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "menus/BeforeGameUIHandler.h"
#include "menus/GunsSelection.h"
#include "menus/LevelSelectionController.h"
#include "menus/MenuClassicStatics.h"
#include "menus/RegisterMenusClassic.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/input/Input.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SceneProbe.h"

namespace hedgerow::classictest {

// A content folder per test: the button click and a French table holding the texts the classic
// screens translate.
inline std::string ClassicContentDir() {
  // GoogleTest knows a current test only while one is running, so this cannot be called from
  // static initialisation.
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // Names of parameterised tests contain slashes, which would otherwise turn into nested folders:
  // "Classic/BeforeGameUIHandlerSlide" becomes "Classic_BeforeGameUIHandlerSlide".
  for (char& c : name)
    if (c == '/') c = '_';
  const std::string dir = ::testing::TempDir() + "/classic-menus-" + name;
  std::filesystem::create_directories(dir + "/lang");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the engine reads them. Truncating replaces whatever an earlier run left in the same
  // folder. The clip name has to match the scene's buttonSound and the name counted by Clicks().
  std::ofstream(dir + "/clips.json", std::ios::trunc) << R"({"clips": [{"name": "click", "length": 0.2}]})";
  std::ofstream(dir + "/lang/English.json", std::ios::trunc) << R"({"language": "English", "texts": {
    "Loading": "Loading", "Level": "Level"}})";
  std::ofstream(dir + "/lang/French.json", std::ios::trunc) << R"({"language": "French", "texts": {
    "Loading": "Chargement", "Level": "Niveau",
    "Take head shots to earn maximum coins...": "Visez la tete...",
    "Buy high specs weapons to save yourself...": "Achetez de meilleures armes...",
    "Use special glasses to see hidden enemies...": "Utilisez les lunettes..."}})";
  return dir;
}

// Has to agree with the number of prices below and of gun names in the scene, because entry g of
// each list belongs to gun g.
constexpr int kGuns = 4;
constexpr int kLevelButtons = 16;
inline const std::vector<int> kPrices = {0, 500, 1200, 3000};

// A panel with one clip of the given name; a clamped clip stays at its end once played in.
inline Json Panel(const std::string& name, const std::string& clip) {
  // Half a second long, which the tests rely on when they run 60 frames and expect the clip to
  // have ended.
  Json state = {{"name", clip}, {"length", 0.5}, {"wrap", "clamp"}};
  // Json::array keeps the list a list even with a single clip in it.
  Json animation = {{"type", "Animation"}, {"clips", Json::array({state})}};
  return {{"name", name}, {"components", Json::array({animation})}};
}

inline Json Label(const std::string& name, const std::string& text = "") {
  return {{"name", name}, {"components", {{{"type", "Text"}, {"text", text}}}}};
}

// The classic menu scene: the sound, the ad manager, the three panels and the two dialogs under
// "UI". The gun screen carries four models, four stats panels and its buttons; the level screen
// sixteen locked level buttons with their "Lock" children, and its labels inside "Info" groups.
inline std::string ClassicScene(const std::vector<std::string>& tips = {"Tip one"}) {
  // Panel() already gives the object its Animation, so the screen's own component is appended to
  // the same list further down.
  Json gunsPanel = Panel("Guns", BeforeGameUIHandler::kGunSelectionClip);
  Json gunChildren = Json::array(), models = Json::array(), specs = Json::array();
  for (int g = 0; g < kGuns; ++g) {
    const std::string n = std::to_string(g);
    gunChildren.push_back({{"name", "Model" + n}, {"active", false}});
    gunChildren.push_back({{"name", "Specs" + n}, {"active", false}});
    // A value beginning with @ refers to an object by its path from the root, and a suffix such as
    // :Text picks a component on it. For gun 2 this gives "@UI/Guns/Model2".
    models.push_back("@UI/Guns/Model" + n);
    specs.push_back("@UI/Guns/Specs" + n);
  }
  gunChildren.push_back({{"name", "Buy"}, {"active", false}});
  gunChildren.push_back({{"name", "Play"}, {"active", false}});
  gunChildren.push_back(Label("Price"));
  gunChildren.push_back(Label("Name"));
  // Assignment copies the list, so children added to gunChildren after this line would not reach
  // the scene.
  gunsPanel["children"] = gunChildren;
  gunsPanel["components"].push_back({{"type", "GunsSelection"},
                                     {"guns", models},
                                     {"gunSpecs", specs},
                                     {"buyButton", "@UI/Guns/Buy"},
                                     {"playButton", "@UI/Guns/Play"},
                                     {"amountText", "@UI/Guns/Price:Text"},
                                     {"gunsPrice", kPrices},
                                     {"gunsNames", {"Rifle", "Carbine", "Machine gun", "Sniper"}},
                                     {"gunsNameText", "@UI/Guns/Name:Text"}});

  Json levelsPanel = Panel("Levels", BeforeGameUIHandler::kLevelSelectionClip);
  Json levelChildren = Json::array(), buttons = Json::array();
  // Buttons are named L0 to L15 and listed in that order, so the position in "levels" is the
  // level's index. They start unusable; opening them is left to the controller.
  for (int l = 0; l < kLevelButtons; ++l) {
    const std::string n = "L" + std::to_string(l);
    levelChildren.push_back({{"name", n},
                             {"components", {{{"type", "Button"}, {"interactable", false}}}},
                             {"children", {{{"name", "Lock"}}}}});
    buttons.push_back("@UI/Levels/" + n);
  }
  // The texts sit one level down inside a group, so their paths carry the group's name, as in
  // "UI/Levels/Objective/Count".
  levelChildren.push_back({{"name", "Objective"}, {"children", {Label("Count"), Label("HardCode", "Kill them all")}}});
  levelChildren.push_back({{"name", "Reward"}, {"children", {Label("Coins")}}});
  levelChildren.push_back(Label("Number"));
  levelChildren.push_back(Label("LevelWord"));
  levelChildren.push_back({{"name", "Locked"}});
  levelChildren.push_back({{"name", "LoadingScreen"}});
  levelsPanel["children"] = levelChildren;
  levelsPanel["components"].push_back({{"type", "LevelSelectionController"},
                                       {"levels", buttons},
                                       {"objectiveText", "@UI/Levels/Objective/Count:Text"},
                                       {"objectiveTextHardCode", "@UI/Levels/Objective/HardCode:Text"},
                                       {"totalRewardText", "@UI/Levels/Reward/Coins:Text"},
                                       {"levelNumberText", "@UI/Levels/Number:Text"},
                                       {"level", "@UI/Levels/LevelWord:Text"},
                                       {"LockedImage", "@UI/Levels/Locked"},
                                       {"loadingScreen", "@UI/Levels/LoadingScreen"}});

  // The gun and level panels are copied in as they stand here, so both must be finished before
  // this point. The pictures and the gun display start inactive, which lets a test see them being
  // switched on.
  Json ui = {{"name", "UI"},
             {"components",
              {{{"type", "BeforeGameUIHandler"},
                {"ExitPanel", "@UI/Exit"},
                {"cashText", "@UI/Cash:Text"},
                {"mainMenu", "@UI/Main"},
                {"MoreAppsLink", "https://hedgerow.example/more"},
                {"gunSelection", "@UI/Guns"},
                {"gunsmodel", "@UI/GunsModel"},
                {"LevelSelection", "@UI/Levels"},
                {"optionPannel", "@UI/Options"},
                {"loadingImage", "@UI/Loading1"},
                {"loading2", "@UI/Loading2"},
                {"buyButton", "@UI/Guns/Buy"},
                {"tips", tips},
                {"tipsText", "@UI/Tip:Text"},
                {"loadingText", "@UI/LoadingText:Text"}}}},
             {"children",
              {Panel("Main", BeforeGameUIHandler::kMainMenuClip),
               gunsPanel,
               levelsPanel,
               Panel("Options", BeforeGameUIHandler::kDialogClip),
               Panel("Exit", BeforeGameUIHandler::kDialogClip),
               {{"name", "GunsModel"}, {"active", false}},
               {{"name", "Loading1"}, {"active", false}},
               {{"name", "Loading2"}, {"active", false}},
               Label("Cash"),
               Label("Tip"),
               Label("LoadingText")}}};

  Json scene = {{"objects",
                 {{{"name", "Audio"},
                   {"components", {{{"type", "AudioSource"}}, {{"type", "AudioManager"}, {"buttonSound", "click"}}}}},
                  {{"name", "Services"}, {"components", {{{"type", "AdsManager"}}}}},
                  ui}}};
  return scene.dump();
}

// A fresh engine with core, audio and the classic screens registered and their class-wide
// values at start. Tests write the store first, then Start().
class ClassicTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  ClassicTest() {
    // Class-wide values survive from one test to the next within a process, so they are reset
    // before the scene runs as well as afterwards.
    ResetAll();
    // Types have to be registered before Start(), because loading the scene looks components up by
    // their type name.
    RegisterCoreComponents(engine.Types());
    RegisterGameAudioComponents(engine.Types());
    RegisterClassicMenuComponents(engine.Types());
    CoreRuntime::Attach(engine);
  }
  // The body runs before the members are destroyed, so the engine still exists while the statics
  // are cleared.
  ~ClassicTest() override { ResetAll(); }
  static void ResetAll() {
    ResetCoreStatics();
    ResetClassicMenuStatics();
  }
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ClassicContentDir();
    return o;
  }

  void Start(const std::string& scene = ClassicScene()) {
    engine.GetContent().AddScene("Classic", scene);
    // On failure the message is the last log line; the empty check is needed because back() on an
    // empty list is undefined.
    ASSERT_TRUE(engine.LoadScene("Classic")) << (GetLog().Lines().empty() ? "" : GetLog().Lines().back().text);
    engine.Step(0);  // built at the end of this frame
    engine.Step(0);  // first frames
  }
  // At the default frame time 60 frames are one second of engine time.
  void Frames(int n, double frame = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(frame);
  }

  GameObject* Obj(const std::string& path) { return test::ObjectAt(engine, path); }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // A path that leads nowhere counts as inactive, and so does an active object below an inactive
  // parent.
  bool Active(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o && o->ActiveInHierarchy();
  }
  // The placeholder keeps a label that does not exist apart from one that is empty, which some
  // tests expect.
  std::string TextOf(const std::string& path) {
    Text* t = Get<Text>(path);
    return t ? t->text : "<no label>";
  }
  // The panel's clip, or an empty state when it has none.
  AnimationState ClipOf(const std::string& path, const std::string& clip) {
    Animation* a = Get<Animation>(path);
    // The state is returned by value, so it does not advance with later frames; call again after
    // stepping.
    AnimationState* s = a ? a->State(clip) : nullptr;
    return s ? *s : AnimationState{};
  }
  int Clicks() { return engine.System<Audio>().PlayCount("click"); }

  // These three dereference without a check and are valid only once Start() has built the scene.
  BeforeGameUIHandler& Ui() { return *Get<BeforeGameUIHandler>("UI"); }
  GunsSelection& Guns() { return *Get<GunsSelection>("UI/Guns"); }
  LevelSelectionController& Levels() { return *Get<LevelSelectionController>("UI/Levels"); }

  ServiceJournal& Journal() { return engine.StandIns().Journal(); }
  AdStandIn& Ads() { return engine.StandIns().Ads(); }
  SettingsStore& Store() { return engine.Store(); }
  Log& GetLog() { return engine.GetLog(); }
  Input& GetInput() { return engine.System<Input>(); }

  // Options() is static and so can be called during member initialisation, before the constructor
  // body. The content folder is therefore on disk when the engine is constructed.
  Engine engine{Options()};
};

}  // namespace hedgerow::classictest
