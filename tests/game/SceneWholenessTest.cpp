/*
 * Tests the survey that asks whether the game hangs together: its classes are placed, usable
 * controls are bound and needed references are filled. CheckWholeness takes an engine, a list of
 * classes and the rules, and returns one line per problem. The first test runs it on the shipped
 * content; the small scenes live in memory, in an engine without shipped content, so that the
 * expected lines can be listed in full. The last test reaches the survey through ContentCheck and
 * a folder on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShippedContent.h"
#include "core/CoreRuntime.h"
#include "game/ContentCheckPasses.h"
#include "game/RegisterGame.h"
#include "game/SceneWholeness.h"
#include "platform/engine/Engine.h"

namespace hedgerow {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// An engine as the runner builds it: the game registered, its class-wide values fresh.
class Wholeness : public ::testing::Test {
 protected:
  // The engine member is built before this body runs. The statics are then reset before the types
  // are registered and the runtime is attached.
  explicit Wholeness(EngineOptions options = test::ShippedContent()) : engine(options) {
    ResetGameStatics();
    RegisterGameComponents(engine.Types());
    CoreRuntime::Attach(engine);
  }
  // A destructor's body runs before the members are destroyed, so the statics are reset while the
  // engine still exists.
  ~Wholeness() override { ResetGameStatics(); }

  Engine engine;
};

TEST_F(Wholeness, EveryShippedClassIsPlacedEveryControlBoundEveryNeededReferenceFilled) {
  const std::vector<std::string> problems = CheckWholeness(engine, GameComponentClasses(), ShippedWholenessRules());
  EXPECT_THAT(problems, IsEmpty()) << ::testing::PrintToString(problems);
}

TEST(WholenessClasses, AreTheGamesOwnAndNotThePlatforms) {
  const std::vector<std::string> classes = GameComponentClasses();
  // The two names that must be present also keep the two negative checks below from passing on an
  // empty list.
  EXPECT_THAT(classes, ::testing::Contains("SceneUIManager"));
  EXPECT_THAT(classes, ::testing::Contains("ChangeLanguage"));
  EXPECT_THAT(classes, ::testing::Not(::testing::Contains("Button")));
  EXPECT_THAT(classes, ::testing::Not(::testing::Contains("AudioSource")));
}

EngineOptions NoContent() {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  return o;
}

// A scene of a few objects in memory, the only one of the catalogue.
class SmallSceneWholeness : public Wholeness {
 protected:
  SmallSceneWholeness() : Wholeness(NoContent()) {}
  std::vector<std::string> Check(const std::string& sceneJson, const std::vector<std::string>& classes,
                                 const WholenessRules& rules) {
    engine.GetContent().AddScene("Small", sceneJson);
    engine.GetContent().SetCatalogue({"Small"});
    return CheckWholeness(engine, classes, rules);
  }
};

// Close and Hold have no binding, Watch has one, and Locked has none but is not interactable.
// Panel is inactive, yet the controls under it still count. Popup leaves its RewardedVideoPanel
// empty.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Panel", "active": false, "components": [{"type": "RewardedVideo", "RewardedVideoPanel": "@Canvas/Panel"}],
     "children": [
      {"name": "Watch", "components": [{"type": "Button", "onClick": [
        {"target": "@Canvas/Panel", "component": "RewardedVideo", "operation": "OnRewardedClick_Coins"}]}]},
      {"name": "Close", "components": [{"type": "Button"}]},
      {"name": "Locked", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Hold", "components": [{"type": "EventTrigger"}]}
    ]},
    {"name": "Popup", "components": [{"type": "RewardedVideo"}]}
  ]}
]})";

TEST_F(SmallSceneWholeness, ReportsUnboundControlsEmptyReferencesAndUnplacedClasses) {
  WholenessRules rules;
  rules.requiredReferences = {{"RewardedVideo", {"RewardedVideoPanel"}}};
  const auto problems = Check(kMenuScene, {"RewardedVideo", "Delay"}, rules);
  // The matcher wants exactly these lines in any order, so it also proves that Watch, Locked and
  // the filled reference on Panel go unreported.
  EXPECT_THAT(problems,
              UnorderedElementsAre("Small:Canvas/Panel/Close: a control the player can use has no binding",
                                   "Small:Canvas/Panel/Hold: a control the player can use has no binding",
                                   "Small:Canvas/Popup:RewardedVideo.RewardedVideoPanel: a reference its main path "
                                   "needs is empty",
                                   "Delay: no shipped scene places this class"));
}

TEST_F(SmallSceneWholeness, PassesWhenEveryGapIsExcusedAndReportsExcusesThatNoLongerApply) {
  WholenessRules rules;
  rules.requiredReferences = {{"RewardedVideo", {"RewardedVideoPanel"}}};
  rules.notPlaced = {{"RewardedVideo", "stale: the scene places it"}, {"Delay", "no scene of this game has it"}};
  // A control is keyed by scene and path; a reference adds its class and field after a second
  // colon. These keys equal the part of the problem line that stands before the message.
  rules.unboundControls = {{"Small:Canvas/Panel/Close", "closed by its panel"},
                           {"Small:Canvas/Panel/Hold", "read by its panel"},
                           {"Small:Canvas/Panel/Watch", "stale: it is bound"}};
  rules.emptyReferences = {{"Small:Canvas/Popup:RewardedVideo.RewardedVideoPanel", "a panel of its own"}};
  const auto problems = Check(kMenuScene, {"RewardedVideo", "Delay"}, rules);
  // Four entries each cover a real gap (Delay, Close, Hold and Popup's reference) and silence it.
  // The two that cover nothing come back as problems, so the lists can't keep outdated excuses.
  EXPECT_THAT(problems, UnorderedElementsAre(
                            "RewardedVideo: listed as not placed (\"stale: the scene places it\"), yet Small places it",
                            "Small:Canvas/Panel/Watch: excused as unbound or empty, but it is bound or filled now"));
}

TEST_F(SmallSceneWholeness, LooksIntoTheTemplatesAScenePlacesAndThoseTheyPlace) {
  engine.GetContent().AddTemplate(
      "Shell", R"({"name": "Shell", "components": [{"type": "WeaponBehavior", "projectile": "template:Fuse"}]})");
  engine.GetContent().AddTemplate("Fuse", R"({"name": "Fuse", "components": [{"type": "Delay"}], "children": [
        {"name": "Pin", "components": [{"type": "Button"}]}]})");
  // Gun names Shell, Shell names Fuse, and only Fuse holds a Delay and the unbound button. Both
  // the reported button and the absence of a line for Delay therefore depend on following two
  // steps.
  const auto problems = Check(
      R"({"objects": [{"name": "Gun", "components": [{"type": "WeaponBehavior", "projectile": "template:Shell"}]}]})",
      {"Delay", "RewardedVideo"}, {});
  EXPECT_THAT(problems, UnorderedElementsAre("template Fuse:Fuse/Pin: a control the player can use has no binding",
                                             "RewardedVideo: no shipped scene places this class"));
}

TEST_F(SmallSceneWholeness, ARequiredFieldTheClassDoesNotHaveIsReported) {
  WholenessRules rules;
  // The scenes above fill this class's field as RewardedVideoPanel, so panel matches nothing. That
  // must give its own message, not the one for an empty reference.
  rules.requiredReferences = {{"RewardedVideo", {"panel"}}};
  const auto problems =
      Check(R"({"objects": [{"name": "P", "components": [{"type": "RewardedVideo"}]}]})", {"RewardedVideo"}, rules);
  EXPECT_THAT(
      problems,
      ElementsAre("Small:P:RewardedVideo.panel: the class has no such field (the required list is out of date)"));
}

// `hedgerow check` runs the same survey over a folder that is a whole game (it lists its scenes).
TEST(WholenessPass, FailsTheContentCheckOfAGameWithAnUnboundControl) {
  // This test has no fixture, so it resets the statics itself at both ends.
  ResetGameStatics();
  const std::string dir = ::testing::TempDir() + "/wholeness-pass-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/scenes");
  std::ofstream(dir + "/scenes.json") << R"({"scenes": ["Menu"]})";
  std::ofstream(dir + "/scenes/Menu.json") << R"({"objects": [{"name": "Play", "components": [{"type": "Button"}]}]})";
  ContentCheck check(dir);
  // The passes are listed by hand instead of taken from ContentCheckPasses, so no other pass adds
  // messages.
  check.Run({{"builds", CheckEverythingBuilds}, {"whole game", CheckGameIsWhole}});
  std::vector<std::string> messages;
  for (auto& e : check.Errors()) messages.push_back(e.message);
  EXPECT_THAT(messages, ::testing::Contains("Menu:Play: a control the player can use has no binding"));
  EXPECT_THAT(messages, ::testing::Contains("SceneUIManager: no shipped scene places this class"));
  std::filesystem::remove_all(dir);
  ResetGameStatics();
}

}  // namespace
}  // namespace hedgerow
