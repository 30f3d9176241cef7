/*
 * Walks the dumped JSON trees of scenes and spawned templates and turns what it finds into a list
 * of one-line problems. CheckWholeness loads each scene, feeds its roots to a WholenessSurvey,
 * then spawns the templates those trees name until no new ones turn up. The survey gathers placed
 * classes, problems and used excuses in its State as trees arrive; Problems compares the totals
 * with the rules, so it belongs after the last Add. Excuses are matched by exact string keys.
 */
#include "game/SceneWholeness.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "game/RegisterGame.h"
#include "platform/RegisterPlatform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kTemplatePrefix = "template:";

// The control components a player operates, and the lists that bind them.
const std::map<std::string, std::vector<std::string>>& ControlBindings() {
  // Built once, so the iterators Walk gets from separate calls belong to the same map and can be
  // compared. The list names are the JSON keys looked up in a dumped component.
  static const std::map<std::string, std::vector<std::string>> bindings = {
      {"Button", {"onClick"}},
      {"Toggle", {"onValueChanged"}},
      {"Slider", {"onValueChanged"}},
      {"EventTrigger", {"onPointerDown", "onPointerUp"}},
  };
  return bindings;
}

// An array counts as empty when all its elements do, at any depth: [] and [null, ""] are empty,
// [null, "Gun"] is filled. Numbers, booleans and objects count as filled, even 0 and {}.
bool IsEmptyValue(const nlohmann::json& v) {
  if (v.is_null()) return true;
  if (v.is_string()) return v.get<std::string>().empty();
  if (v.is_array()) return std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return IsEmptyValue(e); });
  return false;
}

// Searches values at any depth; object keys are not looked at. The prefix has to open the string:
// "template:Crate" adds Crate, while "a template:Crate" adds nothing.
void CollectTemplates(const nlohmann::json& v, std::set<std::string>& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.rfind(kTemplatePrefix, 0) == 0) out.insert(s.substr(std::char_traits<char>::length(kTemplatePrefix)));
  } else if (v.is_array() || v.is_object()) {
    for (const auto& e : v) CollectTemplates(e, out);
  }
}

}  // namespace

struct WholenessSurvey::State {
  explicit State(const WholenessRules& r) : rules(r) {}

  // Visits an object, then its children, carrying the path down. In scene AdMediatorSample,
  // Consent under Service under Canvas gets the place "AdMediatorSample:Canvas/Service/Consent",
  // the form the excuse keys use. Siblings of the same name share one place, and so one excuse.
  void Walk(const std::string& where, const nlohmann::json& object, const std::string& parentPath) {
    const std::string name = object.value("name", std::string());
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string place = where + ":" + path;
    // These flags are gathered over all components of the object, so a binding on one control also
    // covers another control beside it.
    bool isControl = false, operable = false, bound = false;
    if (auto comps = object.find("components"); comps != object.end()) {
      for (const auto& c : *comps) {
        const std::string type = c.value("type", std::string());
        placedIn[type].insert(where);
        CollectTemplates(c, templates);
        CheckReferences(place, type, c);
        auto control = ControlBindings().find(type);
        if (control == ControlBindings().end()) continue;
        isControl = true;
        if (c.value("enabled", true) && c.value("interactable", true)) operable = true;
        // One non-empty list is enough: an EventTrigger with only onPointerUp filled is bound.
        for (const auto& list : control->second)
          if (auto b = c.find(list); b != c.end() && b->is_array() && !b->empty()) bound = true;
      }
    }
    if (isControl) {
      const bool excused = rules.unboundControls.count(place) > 0;
      if (operable && !bound && !excused) problems.push_back(place + ": a control the player can use has no binding");
      if (excused && (bound || !operable)) staleExcuses.insert(place);
      if (excused) seenExcuses.insert(place);
    }
    if (auto kids = object.find("children"); kids != object.end())
      for (const auto& k : *kids) Walk(where, k, path);
  }

  // Returns at once for a class without required fields. The keys it builds read like
  // "Gameplay:LevelSetUp:LevelHandler.playerWeapons".
  void CheckReferences(const std::string& place, const std::string& type, const nlohmann::json& component) {
    auto required = rules.requiredReferences.find(type);
    if (required == rules.requiredReferences.end()) return;
    for (const std::string& field : required->second) {
      auto value = component.find(field);
      const std::string key = place + ":" + type + "." + field;
      // A missing field is reported even when excused, and before the excuse is marked as seen, so
      // its excuse is reported as well.
      if (value == component.end()) {
        problems.push_back(key + ": the class has no such field (the required list is out of date)");
        continue;
      }
      const bool excused = rules.emptyReferences.count(key) > 0;
      if (excused) seenExcuses.insert(key);
      if (!IsEmptyValue(*value)) {
        if (excused) staleExcuses.insert(key);
        continue;
      }
      if (!excused) problems.push_back(key + ": a reference its main path needs is empty");
    }
  }

  const WholenessRules rules;  // a copy: a survey may be handed a temporary
  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> placedIn;  // class -> where it is placed
  std::set<std::string> templates;                        // named since the last take
  std::set<std::string> staleExcuses;                     // excused controls and references found bound or filled
  std::set<std::string> seenExcuses;
};

WholenessSurvey::WholenessSurvey(const WholenessRules& rules) : state_(std::make_unique<State>(rules)) {}
// Defined here, where State is complete, because unique_ptr must see the whole type to delete it.
WholenessSurvey::~WholenessSurvey() = default;

void WholenessSurvey::Add(const std::string& where, const Json& object) { state_->Walk(where, object, ""); }

// Hands over the names sorted and without repeats, then forgets them. A name comes back if a later
// tree mentions it, so the caller keeps its own record of what it has spawned.
std::vector<std::string> WholenessSurvey::TakeTemplatesNamed() {
  std::vector<std::string> out(state_->templates.begin(), state_->templates.end());
  state_->templates.clear();
  return out;
}

void WholenessSurvey::Report(std::string problem) { state_->problems.push_back(std::move(problem)); }

// Works on a copy of the gathered problems, so it can be called again without doubling them.
// Platform classes also land in placedIn, but just the names in gameClasses are judged for
// placement.
std::vector<std::string> WholenessSurvey::Problems(const std::vector<std::string>& gameClasses) const {
  const State& s = *state_;
  const WholenessRules& rules = s.rules;
  std::vector<std::string> problems = s.problems;
  std::set<std::string> known(gameClasses.begin(), gameClasses.end());
  for (const std::string& cls : gameClasses) {
    auto placed = s.placedIn.find(cls);
    const bool isPlaced = placed != s.placedIn.end();
    const std::string* reason = nullptr;
    if (auto e = rules.notPlaced.find(cls); e != rules.notPlaced.end()) reason = &e->second;
    if (!isPlaced && !reason) problems.push_back(cls + ": no shipped scene places this class");
    if (isPlaced && reason)
      problems.push_back(cls + ": listed as not placed (\"" + *reason + "\"), yet " + *placed->second.begin() +
                         " places it");
  }
  // This loop and the next catch rule entries whose class was renamed or removed, which the loop
  // above cannot see because it goes by gameClasses.
  for (const auto& [cls, reason] : rules.notPlaced)
    if (!known.count(cls)) problems.push_back(cls + ": listed as not placed, but the game has no such class");
  for (const auto& [cls, fields] : rules.requiredReferences)
    if (!known.count(cls)) problems.push_back(cls + ": has required references listed, but the game has no such class");
  for (const std::string& stale : s.staleExcuses)
    problems.push_back(stale + ": excused as unbound or empty, but it is bound or filled now");
  // Catches excuses whose key matched nothing in the trees, as after an object on the path is
  // renamed.
  auto unseen = [&](const std::map<std::string, std::string>& excuses) {
    for (const auto& [key, reason] : excuses)
      if (!s.seenExcuses.count(key)) problems.push_back(key + ": excused, but no shipped scene has it");
  };
  unseen(rules.unboundControls);
  unseen(rules.emptyReferences);
  return problems;
}

std::vector<std::string> CheckWholeness(Engine& engine, const std::vector<std::string>& gameClasses,
                                        const WholenessRules& rules) {
  WholenessSurvey survey(rules);
  std::vector<std::string> scenes;
  // Catalogue indexes run from 0 until the first empty name, which ends the list.
  for (int i = 0; !engine.GetContent().SceneName(i).empty(); ++i) scenes.push_back(engine.GetContent().SceneName(i));
  if (scenes.empty()) survey.Report("the content lists no scenes");

  for (const std::string& scene : scenes) {
    if (!engine.LoadScene(scene)) {
      survey.Report(scene + ": the scene could not be built (the log says why)");
      continue;
    }
    // One frame runs before the trees are read, so the dump shows the scene as that frame left it.
    // A scene that hands over to another in that frame fails the check below and is not dumped
    // under the wrong name.
    engine.Step(kFrame);
    if (engine.ActiveSceneName() != scene) {
      survey.Report(scene + ": the scene did not become active");
      continue;
    }
    for (size_t r = 0; r < engine.RootCount(); ++r) survey.Add(scene, engine.Dump(*engine.Root(r)));

    // The templates this scene spawns, and those they spawn in turn, under a parent that stays
    // inactive so that nothing of them starts.
    std::set<std::string> done;
    GameObject* holder = engine.CreateObject("~wholeness", nullptr, /*active=*/false);
    // Each round takes the names found by the round before. If the scene names A, A names B and B
    // names A, the rounds are {A}, {B}, {A} and none: the second A is already in done, so it adds
    // no tree and the loop ends.
    for (std::vector<std::string> named = survey.TakeTemplatesNamed(); !named.empty();
         named = survey.TakeTemplatesNamed()) {
      for (const std::string& t : named) {
        if (!done.insert(t).second) continue;
        GameObject* spawned = engine.Instantiate(t, Vec3(0), Quat(1, 0, 0, 0), holder);
        if (!spawned) {
          survey.Report(scene + ": template \"" + t + "\" could not be spawned (the log says why)");
          continue;
        }
        survey.Add("template " + t, engine.Dump(*spawned));
      }
    }
    // The spawned trees hang under the holder and are destroyed nowhere else in this loop.
    engine.Destroy(holder);
  }
  return survey.Problems(gameClasses);
}

// Fills two separate registries and keeps the names found only in the game's. Sorting makes the
// order of the result, and of the placement problems built from it, independent of the registry's
// order.
std::vector<std::string> GameComponentClasses() {
  Registry platform;
  RegisterPlatformComponents(platform);
  Registry game;
  RegisterGameComponents(game);
  const std::vector<std::string> platformNames = platform.Names();
  const std::set<std::string> platformSet(platformNames.begin(), platformNames.end());
  std::vector<std::string> out;
  for (const std::string& n : game.Names())
    if (!platformSet.count(n)) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

WholenessRules ShippedWholenessRules() {
  WholenessRules r;
  r.notPlaced = {
      {"Constants", "holds the process-wide choices and counters; nothing reads them from an object"},
      {"Consent", "the second consent dialog; the shipped first scene asks with the GDPR pop-up (GDRPPopupCallbacks)"},
      {"GDPR_InitializeOnGameStart",
       "the menu's controller starts the services and shows the GDPR pop-up itself; both would start them twice"},
      {"Splash", "the ad test scene starts the ad service from its own screen (AdSampleScreen)"},
      {"SplashScene",
       "the shipped first scene goes from the consent pop-up to its loading picture (Splash_Script); "
       "the two-image splash is not in this build"},
      {"SplashMusic", "sounds of the two-image splash's animation, which is not in this build"},
      {"VideoSplash", "the video splash is not in this build; the first scene has no video"},
      {"LocalizationGeneric",
       "no shipped label carries eleven texts of its own; translated labels go through the language tables"},
      {"OnDisable_", "no shipped panel has work that must run when it closes"},
      {"Gizmo", "a marker drawn only in the scene editor; nothing of it exists in play"},
      {"DI_Controller",
       "a stand-alone mover on the input axes; the player walks with the first-person walker and the vehicles "
       "run on their own controllers, so placed beside them it would move a second object with the same stick"},
      {"m_Enemy_Example",
       "the example turret that comes with the enemy kit (so named); the chapters' enemies are path soldiers, "
       "framework soldiers and zombies, and no level has a turret"},
      {"EdgeClimbTriggerActivate",
       "it switches on a climbing trigger, and the first-person framework here has no edge climbing: no level "
       "has a climbing trigger for it to switch on"},
  };
  // Fields go by their reflected names, so renaming one in a class's Reflect means renaming it
  // here too, or the survey reports it as missing. The fields are checked wherever the class is
  // placed.
  r.requiredReferences = {
      {"MenuManager",
       {"MainMenuPanel", "TopPanel", "GunSelectionPanel", "_modeSelection", "loadingScreen", "ad_Loading"}},
      {"MainMenu_ViewPresenter", {"rewardedPopup", "claimRewardPopup", "coinsText"}},
      {"TopPanel_ViewPresenter", {"coinsText", "levelText", "muteToggle"}},
      {"RewardedVideo", {"RewardedVideoPanel"}},
      {"ChangeLanguage", {"tickImages"}},
      {"Delay", {"crossBtn"}},
      {"AudioManager", {"buttonSound"}},
      {"FakeLoadingAdHandler", {"tapToContinue_BTN"}},
      {"BeforeGameUIHandler", {"mainMenu", "gunSelection", "LevelSelection", "optionPannel", "cashText"}},
      {"GunsSelection", {"guns", "gunsPrice", "buyButton", "playButton"}},
      {"LevelSelectionController", {"levels"}},
      {"GunSelection_ViewPresenter", {"guns", "playButton"}},
      {"Splash_Script", {"loading"}},
      {"SceneUIManager",
       {"killCounterText", "objectiveDialogue", "pauseDialogue", "gameCompleteDialogue", "gameOverDialogue",
        "fpsPlayer", "autoFire", "autoShootFireButton", "smoothMouseLook"}},
      {"InputControl", {"FPSPlayerComponent"}},
      {"PlayerWeapons", {"weaponOrder", "grenadeOrder"}},
      {"SmoothMouseLook", {"InputComponent"}},
      {"LevelHandler", {"playerWeapons"}},
  };
  // The two scene names differ only in case and make two keys. Both have to match something, or
  // the unused one is reported; elsewhere an empty playerWeapons is still a problem.
  for (const char* scene : {"Gameplay", "GamePlay"})
    r.emptyReferences[std::string(scene) + ":LevelSetUp:LevelHandler.playerWeapons"] =
        "no vehicle in this scene, and the weapons are re-armed only after a ride";
  r.unboundControls = {
      {"AdMediatorSample:Canvas/Service/Consent",
       "the screen reads the consent toggle when its start button is pressed"},
  };
  return r;
}

}  // namespace hedgerow
