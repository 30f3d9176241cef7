/*
 * Checks how a mission is set up from the selected mode and level, where the player is placed, and
 * how he changes between vehicle and foot. Start writes the selection and marker values into
 * Constants and then plays the scene, since the set-up reads them as the scene begins. In the
 * vehicle modes on-foot play is hidden after two real seconds; SwitchToFoot brings it back at
 * once, while the gun and the level follow after 1.2 s of game time. Tests that leave a vehicle
 * call AddHud first, because the switch finds the player through the HUD. Missing entries and
 * objects are expected to skip their own step and let the others run.
 */
#include <string>
#include <vector>

#include "MissionLevelFixture.h"
#include "mission/LevelHandler.h"
#include "mission/SceneUIManager.h"
#include "platform/fps/FPSPlayer.h"
#include "player/SmoothMouseLook.h"

namespace hedgerow::test {
namespace {

using Handler = ::hedgerow::LevelHandler;

// Stands in for the weapon inventory, which has its own folder: counts the re-arm requests.
class PlayerWeapons : public Component {
 public:
  // Counts the calls, so that a test can tell one re-arm from none or from a repeated one.
  int temps = 0;
  void Temp() { ++temps; }
  // Offers Temp under its name, because the code being tested cannot know a type that exists just
  // in this test.
  static void Reflect(TypeBuilder<PlayerWeapons>& b) { b.Op("Temp", &PlayerWeapons::Temp); }
};

// Two levels of everything; level 1 is the one played unless a test says otherwise.
const char* kScene = R"({"objects": [
  {"name": "Levels", "children": [{"name": "Enemies"}]},
  {"name": "PreviousLevels"},
  {"name": "FreeZombie", "active": false},
  {"name": "FreeCivilian", "active": false},
  {"name": "Sniper", "children": [{"name": "S0", "active": false}, {"name": "S1", "active": false}]},
  {"name": "Stick"}, {"name": "LookPad"},
  {"name": "Starts", "children": [
    {"name": "P0", "position": [1, 0, 0]},
    {"name": "P1", "position": [2, 0, 3], "rotation": [0, 90, 0]}]},
  {"name": "SniperStarts", "children": [
    {"name": "Q0", "position": [0, 10, 0]},
    {"name": "Q1", "position": [0, 20, 5], "rotation": [0, 180, 0]}]},
  {"name": "VehicleStarts", "children": [
    {"name": "V0", "position": [50, 0, 0]},
    {"name": "V1", "position": [60, 1, 10], "rotation": [0, 45, 0]}]},
  {"name": "FootTriggers", "children": [{"name": "F0", "active": false}, {"name": "F1", "active": false}]},
  {"name": "Bike", "position": [-5, 0, 0]},
  {"name": "Car", "position": [-9, 0, 0]},
  {"name": "FootControls"}, {"name": "FootCamera"},
  {"name": "BikeControls", "active": false}, {"name": "CarControls", "active": false},
  {"name": "Fader", "active": false},
  {"name": "Player", "position": [0, 0, -40], "children": [
    {"name": "FPS Player", "components": [{"type": "FPSPlayer"}],
     "children": [{"name": "Camera"}, {"name": "Weapons", "components": [{"type": "PlayerWeapons"}]}]}]},
  {"name": "Setup", "components": [{"type": "LevelHandler",
    "levelsParent": "@Levels", "freeZombieMode": "@FreeZombie", "freeCivillianMode": "@FreeCivilian",
    "previousLevels": "@PreviousLevels",
    "playerPositions": ["@Starts/P0", "@Starts/P1"],
    "fpsPlayer": "@Player/FPS Player", "mainFpsPlayer": "@Player",
    "levelEnemies": [3, 9],
    "sniperLevels": ["@Sniper/S0", "@Sniper/S1"],
    "sniperLevel_PlayerPos": ["@SniperStarts/Q0", "@SniperStarts/Q1"],
    "sniperLevelTotalEnemies": [2, 6],
    "sniperLevel_Controls_Off": ["@Stick", "@LookPad"],
    "bikeCar_Postions": ["@VehicleStarts/V0", "@VehicleStarts/V1"],
    "footTrigger": ["@FootTriggers/F0", "@FootTriggers/F1"],
    "realBike": "@Bike", "realCar": "@Car",
    "foot_Objects": ["@FootControls", "@FootCamera"],
    "bike_Objects": ["@BikeControls"], "car_Objects": ["@CarControls"],
    "fader": "@Fader", "playerWeapons": "@Player/FPS Player/Weapons",
    "playerCamera": "@Player/FPS Player/Camera"}]}
]})";

// Works on its own copy, so the shared scene stays as it is. The text to replace must occur in it:
// otherwise replace throws, and no test goes on with an unchanged scene by mistake.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  text.replace(text.find(what), what.size(), with);
  return text;
}

class LevelHandlerTest : public MissionLevelTest {
 protected:
  void SetUp() override {
    MissionLevelTest::SetUp();
    // The scene names this type, so it has to be registered before the scene is played.
    engine.Types().Register<PlayerWeapons>("PlayerWeapons");
  }
  // Plays level `level` of mode `mode`, with a recognisable enemy total beforehand.
  void Start(int mode, int level, const std::string& scene = kScene) {
    Constants::modeSelection_Index = mode;
    Constants::levelSelected = level;
    Constants::totalEnemies = 99;
    Play(scene);
  }
  // The mission HUD, which holds the on-foot player that leaving a vehicle moves. Its own start
  // freezes time behind the objective dialog; "Ok" is pressed at once.
  void AddHud() {
    auto* hud = engine.CreateObject("HUD")->AddComponent<SceneUIManager>();
    hud->fPSPlayer = At("Player/FPS Player")->GetComponent<FPSPlayer>();
    // A step of no length runs the HUD's start without using up any of the delays that the tests
    // measure.
    engine.Step(0.0);
    engine.SetTimeScale(1.0);
  }
  Handler* Level() const { return Handler::instance.Get(); }
  int Temps() const { return At("Player/FPS Player/Weapons")->GetComponent<PlayerWeapons>()->temps; }
};

// Compares by distance with a small tolerance and prints the coordinates, which the distance alone
// would not reveal.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}
// Turns the +Z axis by the expected angles and compares the directions. A roll about the viewing
// direction would not be noticed.
void ExpectFacing(const GameObject& o, const Vec3& eulerDegrees, const std::string& what) {
  ExpectNear(o.Forward(), QuatFromEuler(eulerDegrees) * Vec3(0, 0, 1), what);
}

using LevelHandler = LevelHandlerTest;

TEST_F(LevelHandler, SetsUpEachModeFromItsLevelEntries) {
  struct Case {
    int mode;
    int total;
    int rockets;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::string placed;  // the vehicle put at the level's vehicle start, if any
  };
  const std::vector<std::string> soldierShown = {"PreviousLevels", "Levels", "Stick", "LookPad", "FootControls"};
  const std::vector<std::string> soldierHidden = {"FreeZombie", "FreeCivilian", "Sniper/S0", "Sniper/S1",
                                                  "FootTriggers/F1"};
  // Modes 10 and -1 are outside the known ones, so the scene must stay as it was loaded.
  const std::vector<std::string> untouchedShown = {"PreviousLevels", "Levels", "Stick"};
  const std::vector<std::string> untouchedHidden = {"FreeZombie", "FreeCivilian", "Sniper/S1", "FootTriggers/F1"};
  // Level 1 takes the second entry of each array: 9 enemies from levelEnemies, but 6 in mode 2
  // from the sniper list. The values 99 and 4 are the markers set before the start, so a row with
  // them expects that the mode leaves the enemy total and the rockets alone.
  const std::vector<Case> cases = {
      {0, 9, 10, soldierShown, soldierHidden, ""},
      {1, 9, 10, soldierShown, soldierHidden, ""},
      {2, 6, 10, {"Sniper/S1", "Levels"}, {"PreviousLevels", "Sniper/S0", "Stick", "LookPad", "FreeZombie"}, ""},
      {3, 9, 10, soldierShown, soldierHidden, ""},
      {4, 9, 10, soldierShown, soldierHidden, ""},
      {5, 99, 4, {"FreeZombie", "Levels", "Stick"}, {"PreviousLevels", "FreeCivilian", "Sniper/S1"}, ""},
      {6, 99, 4, {"FreeCivilian", "Levels", "Stick"}, {"PreviousLevels", "FreeZombie", "Sniper/S1"}, ""},
      {7, 9, 10, soldierShown, soldierHidden, ""},
      {8,
       9,
       10,
       {"FootTriggers/F1", "PreviousLevels", "FootControls"},
       {"Levels", "FootTriggers/F0", "BikeControls"},
       "Bike"},
      {9,
       9,
       10,
       {"FootTriggers/F1", "PreviousLevels", "FootControls"},
       {"Levels", "FootTriggers/F0", "CarControls"},
       "Car"},
      {10, 99, 4, untouchedShown, untouchedHidden, ""},
      {-1, 99, 4, untouchedShown, untouchedHidden, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // Set again for each case, because an earlier mode may have raised it to 10.
    Constants::rocketfire = 4;
    Start(c.mode, 1);
    ASSERT_NE(Level(), nullptr) << "the instance is set in every mode";
    EXPECT_EQ(Constants::totalEnemies, c.total);
    EXPECT_EQ(Constants::rocketfire, c.rockets);
    for (auto& path : c.shown) EXPECT_TRUE(Shown(path)) << path;
    for (auto& path : c.hidden) EXPECT_FALSE(Shown(path)) << path;
    // Both vehicles are checked in every mode: the one being ridden must stand at V1, and the
    // other must still be where the scene put it.
    ExpectNear(At("Bike")->Position(), c.placed == "Bike" ? Vec3(60, 1, 10) : Vec3(-5, 0, 0), "bike");
    ExpectNear(At("Car")->Position(), c.placed == "Car" ? Vec3(60, 1, 10) : Vec3(-9, 0, 0), "car");
    if (!c.placed.empty()) ExpectFacing(*At(c.placed), {0, 45, 0}, c.placed);
  }
}

TEST_F(LevelHandler, ResetPlayerUsesTheSniperStartsOnlyInTheSniperChapter) {
  struct Case {
    int mode;
    Vec3 position;
    Vec3 euler;
  };
  // Mode 2 uses Q1, the second sniper start, and the other modes use P1. Mode 9 is included to
  // show that a vehicle chapter resets to the on-foot start, not to the vehicle's.
  for (const Case& c :
       {Case{2, {0, 20, 5}, {0, 180, 0}}, Case{0, {2, 0, 3}, {0, 90, 0}}, Case{5, {2, 0, 3}, {0, 90, 0}},
        Case{6, {2, 0, 3}, {0, 90, 0}}, Case{9, {2, 0, 3}, {0, 90, 0}}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Start(c.mode, 1);
    Level()->ResetPlayer();
    // One object is the parent of the other, yet both must end at the same place in the world, so
    // moving the parent may not carry the body past the start.
    ExpectNear(At("Player")->Position(), c.position, "main player");
    ExpectNear(At("Player/FPS Player")->Position(), c.position, "player body");
    ExpectFacing(*At("Player"), c.euler, "main player");
    ExpectFacing(*At("Player/FPS Player"), c.euler, "player body");
  }

  // Outside the modes the player stays where the scene put him.
  Start(12, 1);
  Level()->ResetPlayer();
  ExpectNear(At("Player")->Position(), Vec3(0, 0, -40), "mode 12");
}

TEST_F(LevelHandler, TheLookPutsThePlayerAtTheStartWhicheverComesFirstInTheScene) {
  // Registered here because the shared scene has no look; the two scenes built below add one.
  engine.Types().Register<SmoothMouseLook>("SmoothMouseLook");
  const std::string look = R"({"name": "Look", "components": [{"type": "SmoothMouseLook"}]})";
  const std::string last = R"("playerCamera": "@Player/FPS Player/Camera"}]})";
  // The look is inserted after the fader, ahead of the set-up, in one scene and behind the set-up
  // in the other. The result must not depend on which of the two starts first.
  const std::vector<std::pair<const char*, std::string>> scenes = {
      {"look before the level set-up", Replaced(kScene, R"({"name": "Fader", "active": false},)",
                                                R"({"name": "Fader", "active": false}, )" + look + ",")},
      {"look after it", Replaced(kScene, last, last + ",\n  " + look)}};
  for (const auto& [order, scene] : scenes) {
    SCOPED_TRACE(order);
    // The test does not call ResetPlayer itself, so the second sniper start can be reached only
    // through the objects in the scene.
    Start(2, 1, scene);
    engine.Step(1.0 / 60);
    ExpectNear(At("Player")->Position(), Vec3(0, 20, 5), "sniper post");
  }
}

TEST_F(LevelHandler, VehicleLevelsHideOnFootPlayAfterTwoRealSecondsEvenWhilePaused) {
  for (int mode : {8, 9}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // The names follow the mode: 8 rides the bike and 9 the car, and the other vehicle's controls
    // must stay hidden.
    const std::string mine = mode == 8 ? "BikeControls" : "CarControls";
    const std::string other = mode == 8 ? "CarControls" : "BikeControls";
    Start(mode, 1);
    // At scale 0 no game time passes, so a delay measured in game time would never end and the
    // ride could not start behind the dialog.
    engine.SetTimeScale(0.0);  // the objective dialog is up
    const double gameTime = engine.GetTime().gameTime;
    engine.Step(1.9);
    EXPECT_TRUE(Shown("FootControls"));
    EXPECT_FALSE(Shown(mine));
    engine.Step(0.1);
    EXPECT_FALSE(Shown("FootControls"));
    EXPECT_FALSE(Shown("FootCamera"));
    EXPECT_TRUE(Shown(mine));
    EXPECT_FALSE(Shown(other));
    EXPECT_EQ(engine.GetTime().gameTime, gameTime) << "no game time passed";
    // Time runs again before the next mode is started.
    engine.SetTimeScale(1.0);
  }
}

TEST_F(LevelHandler, VehicleLevelWithoutItsVehicleStillHidesTheLevel) {
  // Just the reference is cleared. The car object stays in the scene, so its unchanged position
  // can be checked.
  Start(9, 1, Replaced(kScene, R"("realCar": "@Car")", R"("realCar": null)"));
  EXPECT_FALSE(Shown("Levels"));
  EXPECT_TRUE(Shown("FootTriggers/F1"));
  ExpectNear(At("Car")->Position(), Vec3(-9, 0, 0), "car");

  // Leaving a missing car moves nobody but still brings on-foot play and the level back.
  AddHud();
  // Lets the timed change to vehicle play happen first, so that on-foot play is hidden and has to
  // be brought back.
  engine.Step(2.0);
  Level()->SwitchToFoot();
  engine.Step(1.2);
  EXPECT_TRUE(Shown("FootControls"));
  EXPECT_TRUE(Shown("Levels"));
  // The body has no offset inside Player, so an untouched player is found at the parent's place.
  ExpectNear(At("Player/FPS Player")->Position(), Vec3(0, 0, -40), "player");
}

TEST_F(LevelHandler, SwitchToFootPutsThePlayerOnTheVehicleAndRearmsInGameTime) {
  for (int mode : {8, 9}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string ridden = mode == 8 ? "Bike" : "Car";
    // Gives BikeControls or CarControls, the names used in the scene.
    const std::string controls = ridden + "Controls";
    Start(mode, 1);
    AddHud();
    // Reaches the riding state, which the two assertions confirm before the player gets off.
    engine.Step(2.0);
    ASSERT_FALSE(Shown("FootControls"));
    ASSERT_TRUE(Shown(controls));
    GameObject* vehicle = At(ridden);
    GameObject* body = At("Player/FPS Player");

    // Twice: the vehicle moves on between the calls, and each call repeats the whole switch.
    for (const Vec3& parkedAt : {Vec3(70, 0, 12), Vec3(-30, 4, 8)}) {
      SCOPED_TRACE(parkedAt.x);
      vehicle->SetPosition(parkedAt);
      // The two headings differ, so a direction kept from the first call would fail on the second.
      vehicle->SetEulerAngles({0, parkedAt.x > 0 ? 30.0f : 200.0f, 0});
      // Undoes what the last switch changed; otherwise the second round would pass without the
      // call doing anything.
      At(controls)->SetActive(true);
      At("Levels")->SetActive(false);
      At("Fader")->SetActive(false);
      // The counter runs on through both rounds, so each round looks at the increase.
      const int tempsBefore = Temps();

      Level()->SwitchToFoot();
      EXPECT_TRUE(Shown("Fader"));
      // The height is added to the vehicle's position of the moment: parked at (70, 0, 12), the
      // player stands at (70, 2, 12).
      ExpectNear(body->Position(), parkedAt + Vec3(0, 2, 0), "stands 2 units above the vehicle");
      ExpectNear(body->Forward(), vehicle->Forward(), "faces the vehicle's heading");
      ExpectNear(At("Player/FPS Player/Camera")->Forward(), vehicle->Forward(), "camera");
      EXPECT_FALSE(Shown(controls));
      EXPECT_TRUE(Shown("FootControls"));
      EXPECT_TRUE(Shown("FootCamera"));

      // The gun and the level wait 1.2 s of game time, and not at all while paused.
      engine.SetTimeScale(0.0);
      engine.Step(5.0);
      EXPECT_FALSE(Shown("Levels"));
      EXPECT_EQ(Temps(), tempsBefore);
      engine.SetTimeScale(1.0);
      engine.Step(1.1);
      EXPECT_FALSE(Shown("Levels"));
      EXPECT_EQ(Temps(), tempsBefore);
      // With the 1.1 s before, this completes 1.2 s, when the level and exactly one re-arm are
      // due.
      engine.Step(0.1);
      EXPECT_TRUE(Shown("Levels"));
      EXPECT_EQ(Temps(), tempsBefore + 1);
    }
  }
}

TEST_F(LevelHandler, SwitchToFootOutsideTheVehicleChaptersOnlyRestoresOnFootPlay) {
  Start(0, 1);
  AddHud();
  // Each group starts opposite to what a full vehicle switch would leave: the foot controls must
  // come back on, while the car controls must stay on.
  At("FootControls")->SetActive(false);
  At("CarControls")->SetActive(true);
  const Vec3 before = At("Player/FPS Player")->Position();
  Level()->SwitchToFoot();
  EXPECT_TRUE(Shown("Fader"));
  EXPECT_TRUE(Shown("FootControls"));
  EXPECT_TRUE(Shown("CarControls")) << "vehicle groups belong to modes 8 and 9";
  ExpectNear(At("Player/FPS Player")->Position(), before, "player");
  // The delayed re-arm belongs to the switch itself and is due in an ordinary mission as well.
  engine.Step(1.2);
  EXPECT_EQ(Temps(), 1);
}

TEST_F(LevelHandler, RearmWithoutTheWeaponInventoryIsLoggedAndTheLevelStillReturns) {
  // The Weapons object remains but loses its component, so the handler finds the object and has
  // nothing on it to call.
  Start(9, 1, Replaced(kScene, R"("components": [{"type": "PlayerWeapons"}])", R"("components": [])"));
  AddHud();
  Level()->SwitchToFoot();
  engine.Step(1.2);
  // The failed re-arm must not stop the other half of the delayed work.
  EXPECT_TRUE(Shown("Levels"));
  EXPECT_TRUE(engine.GetLog().Contains("Weapons carries no PlayerWeapons"));
}

TEST_F(LevelHandler, LevelIndicesOutsideTheArraysAreLoggedAndSkipped) {
  Constants::rocketfire = 4;
  // The arrays have two entries, so level 5 lies beyond their end.
  Start(0, 5);
  EXPECT_EQ(Constants::totalEnemies, 99) << "no entry: the total stays";
  EXPECT_EQ(Constants::rocketfire, 10) << "the other steps still run";
  EXPECT_TRUE(engine.GetLog().Contains("level 5 has no entry in levelEnemies"));

  // A negative index has to be caught too. The steps that need no entry, hiding the previous
  // levels and the controls, still run.
  Start(2, -1);
  EXPECT_EQ(Constants::totalEnemies, 99);
  EXPECT_FALSE(Shown("PreviousLevels"));
  EXPECT_FALSE(Shown("Stick"));
  EXPECT_FALSE(Shown("Sniper/S0"));
  EXPECT_TRUE(engine.GetLog().Contains("level -1 has no entry in sniperLevelTotalEnemies"));
  EXPECT_TRUE(engine.GetLog().Contains("level -1 has no entry in sniperLevels"));
  // No start exists for this level, so the reset must leave the player where he stands.
  Level()->ResetPlayer();
  ExpectNear(At("Player")->Position(), Vec3(0, 0, -40), "no sniper start");
  EXPECT_TRUE(engine.GetLog().Contains("level -1 has no entry in sniperLevel_PlayerPos"));

  // The arrays are checked one by one: the missing trigger and the missing vehicle start are each
  // logged, and the level is hidden regardless.
  Start(8, 7);
  EXPECT_TRUE(engine.GetLog().Contains("level 7 has no entry in footTrigger"));
  EXPECT_TRUE(engine.GetLog().Contains("level 7 has no entry in bikeCar_Postions"));
  ExpectNear(At("Bike")->Position(), Vec3(-5, 0, 0), "bike stays");
  EXPECT_FALSE(Shown("Levels"));
  Level()->ResetPlayer();
  EXPECT_TRUE(engine.GetLog().Contains("level 7 has no entry in playerPositions"));
  // The timed change needs no level entry, so it still takes place after two seconds.
  engine.Step(2.0);
  EXPECT_TRUE(Shown("BikeControls")) << "the ride still starts";
}

}  // namespace
}  // namespace hedgerow::test
