/*
 * Checks how the player changes between walking, riding the bike and driving the car. Each test
 * loads one scene in which parked vehicles have trigger zones and the driveable vehicles wait
 * inactive elsewhere. The player is moved into or out of the zones, a switch is made by the Space
 * key or by a direct call, and the helpers turn the resulting state into short strings to compare.
 * The switcher is reached through a static instance, so tests that load the scene repeatedly reset
 * the statics first.
 */
#include <string>

#include "PlayerVehicleFixture.h"
#include "platform/input/Input.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/ControllerSwitchingLogic.h"

namespace hedgerow::test {
namespace {

using Switcher = ::hedgerow::ControllerSwitchingLogic;

// A parked bike and a parked car with their zones, the three groups, the buttons and the two
// driveable vehicles; the player stands well away from both zones.
const char* kScene = R"({"objects": [
  {"name": "SpawnPoints", "children": [
    {"name": "ParkedBike", "position": [10, 0, 0], "rotation": [0, 30, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
      {"type": "SwitchControllerDetection", "controllerType": "Bike"},
      {"type": "MinimapMarker", "icon": "bike"}]},
    {"name": "ParkedCar", "position": [-10, 0, 5], "rotation": [0, 120, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
      {"type": "SwitchControllerDetection", "controllerType": "Car"}]}]},
  {"name": "Player", "tag": "Player", "position": [0, 0, -20], "components": [{"type": "CharacterMover"}]},
  {"name": "FootControls"},
  {"name": "BikeControls", "active": false},
  {"name": "CarControls", "active": false},
  {"name": "RealBike", "active": false, "position": [50, 0, 50], "components": [{"type": "BikeController"}]},
  {"name": "RealCar", "active": false, "position": [-50, 0, 50], "components": [{"type": "CarController"}]},
  {"name": "ToFoot", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "ToBike", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "ToCar", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Switcher", "components": [{"type": "ControllerSwitchingLogic",
    "bikeCar_SpawnPoints": "@SpawnPoints",
    "foot_Objects": ["@Player", "@FootControls"],
    "bike_Objects": ["@BikeControls", "@RealBike"], "car_Objects": ["@CarControls", "@RealCar"],
    "switchToFoot_Button": "@ToFoot", "switchToBike_Button": "@ToBike", "switchToCar_Button": "@ToCar",
    "realBike": "@RealBike", "realCar": "@RealCar"}]}
]})";

class SwitchingTest : public PlayerVehicleTest {
 protected:
  // The chapter is stored before loading because the switcher acts on it during the first step.
  // Tests of switching itself use chapter 0, in which the switcher stays on and the parked
  // vehicles show from the start.
  void Start(int chapter = 0) {
    SetChapter(chapter);
    Load(kScene);
    Steps(1);
    ASSERT_NE(Switcher::instance.Get(), nullptr);
  }
  // Valid only once a scene with the switcher has been loaded and stepped, as Start does; before
  // that there may be no instance to dereference.
  Switcher& S() { return *Switcher::instance; }
  // Places the player directly, then runs a step so that the zones can notice him entering or
  // leaving.
  void WalkTo(const Vec3& p) {
    At("Player")->SetPosition(p);
    Steps(1);
  }
  // The key press takes effect in the step that follows it.
  void PressSpace() {
    engine.System<Input>().PressKey(Key::Space);
    Steps(1);
  }
  // Which group the switcher says is active, as "foot", "bike" or "car" ("?" for none or several).
  std::string Flags() {
    // Adding the three flags exposes a state in which none or several are set, which testing them
    // one after another would hide.
    const int n = S().isFoot_Controller + S().isBike_Controller + S().isCar_Controller;
    if (n != 1) return "?";
    return S().isFoot_Controller ? "foot" : S().isBike_Controller ? "bike" : "car";
  }
  // Names the visible group members in a fixed order, so one string comparison also proves that
  // the others are hidden.
  std::string Groups() {
    std::string out;
    for (const char* o : {"Player", "FootControls", "BikeControls", "RealBike", "CarControls", "RealCar"})
      if (Shown(o)) out += std::string(out.empty() ? "" : " ") + o;
    return out;
  }
  std::string Buttons() {
    std::string out;
    for (const char* o : {"ToFoot", "ToBike", "ToCar"})
      if (Shown(o)) out += std::string(out.empty() ? "" : " ") + o;
    return out;
  }
};

TEST_F(SwitchingTest, TheStoredChapterDecidesTheStartingState) {
  struct Case {
    int chapter;
    bool spawnPointsAtStart;  // as the scene leaves them before the first frame
    bool switcherOn;
    // Just after the first frame, and then again 2 s later.
    bool spawnPointsNow, spawnPointsAt2s;
    bool foot, bike;  // the groups after the first frame
    bool bikeButtonWorks;
  };
  // The scene starts on foot off and the bike group on, so that each change shows.
  const Case cases[] = {
      {8, true, false, false, false, false, true, false}, {9, true, false, false, false, false, true, false},
      {3, false, true, false, true, true, false, true},   {4, true, true, false, false, true, false, true},
      {0, true, true, true, true, false, true, true},     {7, true, true, true, true, false, true, true},
  };
  // Chapters 8 and 9 turn the switcher off, hide the parked vehicles and leave the groups as
  // found. Chapter 3 starts on foot and shows the parked vehicles after a delay, while chapter 4
  // starts the same way but keeps them hidden. Chapters 0 and 7 leave both the groups and the
  // parked vehicles alone.
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    ResetStatics();
    SetChapter(c.chapter);
    Load(kScene);
    // These changes come before the first step, so the switcher meets them when it starts up.
    At("SpawnPoints")->SetActive(c.spawnPointsAtStart);
    At("FootControls")->SetActive(false);
    At("BikeControls")->SetActive(true);
    Steps(1);
    EXPECT_EQ(At("Switcher")->ActiveSelf(), c.switcherOn);
    EXPECT_EQ(Shown("SpawnPoints"), c.spawnPointsNow);
    EXPECT_EQ(Shown("FootControls"), c.foot);
    EXPECT_EQ(Shown("BikeControls"), c.bike);
    EXPECT_EQ(Get<Image>("ToBike")->Enabled(), c.bikeButtonWorks);
    EXPECT_EQ(Get<Button>("ToBike")->Enabled(), c.bikeButtonWorks);
    ASSERT_NE(Switcher::instance.Get(), nullptr);
    // The flag says foot in every row, even where the bike group is the one still showing.
    EXPECT_TRUE(S().isFoot_Controller);
    // The two waits straddle the 1.5 s delay, at about 1.4 s and 2 s. Only chapter 3 changes
    // between them.
    Seconds(1.4);
    EXPECT_EQ(Shown("SpawnPoints"), c.spawnPointsNow) << "the parked vehicles wait 1.5 s";
    Seconds(0.6);
    EXPECT_EQ(Shown("SpawnPoints"), c.spawnPointsAt2s);

    // A switched-off switcher ignores the Space key.
    PressSpace();
    EXPECT_EQ(S().isBike_Controller, c.switcherOn);
  }
}

TEST_F(SwitchingTest, SpaceOnFootAwayFromAnyZoneRidesTheBikeWhereItIs) {
  Start();
  PressSpace();
  EXPECT_EQ(Flags(), "bike");
  EXPECT_EQ(Groups(), "BikeControls RealBike");
  EXPECT_EQ(Buttons(), "ToFoot");
  EXPECT_EQ(At("RealBike")->Position(), Vec3(50, 0, 50)) << "no parked vehicle to bring it to";
  // The bike becomes the active vehicle even though no zone was involved.
  EXPECT_EQ(S().activeVehicle, At("RealBike"));
  EXPECT_TRUE(Shown("SpawnPoints/ParkedBike"));
}

TEST_F(SwitchingTest, EnteringAParkedVehicleBringsTheDriveableOneToItsPlace) {
  struct Case {
    const char* zone;
    Vec3 zonePosition;
    const char* button;
    // A pointer to the switch method lets one test body serve both vehicles.
    void (Switcher::*press)();
    const char* flags;
    const char* vehicle;
    // Height added above the parked spot: the car is placed at (-10, 8, 5), the bike exactly where
    // its parked one stood.
    float lift;
    const char* groups;
  };
  const Case cases[] = {
      {"ParkedBike", {10, 0, 0}, "ToBike", &Switcher::SwitchToBike, "bike", "RealBike", 0, "BikeControls RealBike"},
      {"ParkedCar", {-10, 0, 5}, "ToCar", &Switcher::SwitchToCar, "car", "RealCar", 8, "CarControls RealCar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ResetStatics();
    Start();
    const std::string zone = std::string("SpawnPoints/") + c.zone;
    GameObject* parked = At(zone);
    const Quat parkedRotation = parked->Rotation();
    // One unit off centre is still inside the 4 × 4 zone. It also keeps the player's place
    // distinct from the vehicle's, so the final position check can tell them apart.
    WalkTo(c.zonePosition + Vec3(1, 0, 0));
    EXPECT_EQ(Buttons(), c.button) << "only its own button is offered";
    EXPECT_EQ(S().tempVehicleHolder, parked);

    (S().*c.press)();
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_FALSE(parked->ActiveSelf()) << "the parked one gives way to the driveable one";
    GameObject* vehicle = At(c.vehicle);
    EXPECT_EQ(vehicle->Position(), c.zonePosition + Vec3(0, c.lift, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_LT(1.0f - std::abs(glm::dot(vehicle->Rotation(), parkedRotation)), 1e-6f);
    EXPECT_EQ(S().tempVehicleHolder_Position, c.zonePosition);
    EXPECT_EQ(S().activeVehicle, vehicle);
    EXPECT_EQ(Groups(), c.groups);
    EXPECT_EQ(Buttons(), "ToFoot");

    // Drive off, then get out: the parked one is back where it stood, on the map again, and the
    // player is where he got in.
    Steps(1);
    vehicle->SetPosition({80, 0, 80});
    // The parked object now has a wrong position, so a correct return can come only from the
    // position saved on entry.
    parked->SetPosition({0, 0, 0});  // scenery that nudged it while hidden does not count
    // Only the parked bike has a map marker; for the car this is null and the marker checks are
    // skipped.
    if (auto* marker = parked->GetComponent<MinimapMarker>()) marker->Hide();
    S().SwitchToFoot();
    EXPECT_EQ(Flags(), "foot");
    EXPECT_TRUE(parked->ActiveSelf());
    EXPECT_EQ(parked->Position(), c.zonePosition);
    if (auto* marker = parked->GetComponent<MinimapMarker>()) {
      EXPECT_TRUE(marker->shown);
    }
    EXPECT_EQ(Groups(), "Player FootControls");
    EXPECT_EQ(Buttons(), "");
    // He returns to where he got in, not to the vehicle left at (80, 0, 80).
    EXPECT_EQ(At("Player")->Position(), c.zonePosition + Vec3(1, 0, 0));
  }
}

TEST_F(SwitchingTest, SpaceOnlySwitchesFromOnFoot) {
  struct Case {
    const char* what;
    Vec3 zone;
    void (Switcher::*enter)();
    const char* flags;
    const char* groups;
  };
  const Case cases[] = {
      {"in the car", {-10, 0, 5}, &Switcher::SwitchToCar, "car", "CarControls RealCar"},
      {"on the bike", {10, 0, 0}, &Switcher::SwitchToBike, "bike", "BikeControls RealBike"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStatics();
    Start();
    WalkTo(c.zone);
    (S().*c.enter)();
    Steps(1);
    GameObject* vehicle = S().activeVehicle.Get();
    ASSERT_NE(vehicle, nullptr);
    // Away from the parked spot, a second switch would show: the bike would be fetched back to its
    // zone, and the car would give way to the bike.
    vehicle->SetPosition({70, 0, 70});  // ridden away
    PressSpace();
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(Groups(), c.groups);
    EXPECT_EQ(vehicle->Position(), Vec3(70, 0, 70));
  }
}

TEST_F(SwitchingTest, WalkingOutOfAZoneHidesItsButtonAndForgetsTheVehicle) {
  Start();
  WalkTo({10, 0, 1});
  ASSERT_EQ(Buttons(), "ToBike");
  // Back at his starting point he is outside both zones, so the Space press below has no parked
  // vehicle to use and must leave the bike at (50, 0, 50).
  WalkTo({0, 0, -20});
  EXPECT_EQ(Buttons(), "");
  EXPECT_FALSE(S().tempVehicleHolder);
  PressSpace();
  EXPECT_EQ(Flags(), "bike");
  EXPECT_EQ(At("RealBike")->Position(), Vec3(50, 0, 50)) << "the bike stays where it was";
  EXPECT_TRUE(Shown("SpawnPoints/ParkedBike"));
}

TEST_F(SwitchingTest, ZonesOfferNothingToAPlayerWhoIsNotOnFootOrToOtherColliders) {
  Start();
  // Something that is not the player walks into the car's zone.
  GameObject* dog = engine.CreateObject("Dog");
  dog->SetPosition({-40, 0, -40});
  // The dog has the same mover as the player but not his tag, so being able to set off a zone is
  // not enough to be offered a vehicle. It starts far away and then enters, as a walker would.
  dog->AddComponent<CharacterMover>();
  Steps(1);
  dog->SetPosition({-10, 0, 5});
  Steps(1);
  EXPECT_EQ(Buttons(), "");
  EXPECT_FALSE(S().tempVehicleHolder);

  // Riding, the player passes the car's zone: no drive-car button.
  PressSpace();
  // Riding hides the player with the rest of the foot group. He is shown again so that he can
  // touch the zone while the switcher still says bike, which leaves its state as the reason for
  // offering nothing.
  At("Player")->SetActive(true);
  WalkTo({-10, 0, 6});
  EXPECT_EQ(Buttons(), "ToFoot");
  EXPECT_FALSE(S().tempVehicleHolder);
}

}  // namespace
}  // namespace hedgerow::test
