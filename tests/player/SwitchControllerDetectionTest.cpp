/*
 * Puts a bike into trigger zones and follows the parking bar from the first fill to the hand-over
 * to the player on foot. Most tests place the bike directly and count seconds; one rides it in
 * with throttle and brake. At half a bar a second, parking takes 2 s of unbroken stay, and the
 * waits are chosen just below and above that. When the bar is full, the level set-up swaps the
 * control objects, shows the fader and gives the minimap a new target. A last test checks that a
 * scene with an unknown vehicle type is refused.
 */
#include <string>

#include "PlayerVehicleFixture.h"
#include "mission/LevelHandler.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/BikeController.h"
#include "player/SwitchControllerDetection.h"

namespace hedgerow::test {
namespace {

// A bike chapter's ride: the ridden bike with its parking bar, the level's finish zone, the level
// set-up that takes over when parking is done, and the minimap.
const char* kScene = R"({"objects": [
  {"name": "Map", "components": [{"type": "Minimap"}]},
  {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]},
  {"name": "Bike", "tag": "Bike", "position": [0, 0.5, -30], "components": [
    {"type": "BoxCollider", "size": [0.6, 1, 2]}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "BikeController"},
    {"type": "SwitchControllerDetection", "controllerType": "Bike", "parkingImage": "@Bar:Image",
     "parkingImageFillSpeed": 0.5, "minimap": "@Map:Minimap"}]},
  {"name": "Finish", "tag": "FOOTTRIGGER", "position": [0, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
  {"name": "Shed", "position": [0, 0, 30], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
  {"name": "FootPlayer"}, {"name": "FootControls", "active": false},
  {"name": "BikeControls"}, {"name": "Fader", "active": false},
  {"name": "Setup", "components": [{"type": "LevelHandler",
    "fpsPlayer": "@FootPlayer", "realBike": "@Bike",
    "foot_Objects": ["@FootControls"], "bike_Objects": ["@BikeControls"], "fader": "@Fader"}]}
]})";

class ParkingTest : public PlayerVehicleTest {
 protected:
  void SetUp() override {
    PlayerVehicleTest::SetUp();
    // The mode is set before loading, so the scene's components find the bike mode from their
    // first step.
    Constants::modeSelection_Index = Mode::Bike;
    Load(kScene);
    Steps(1);
    zone = Get<SwitchControllerDetection>("Bike");
    bar = Get<Image>("Bar");
    ASSERT_NE(zone, nullptr);
  }
  // Moves the bike without riding; the physics steps that follow notice the zone being entered or
  // left.
  void RideTo(const Vec3& p) { At("Bike")->SetPosition(p); }

  SwitchControllerDetection* zone = nullptr;
  Image* bar = nullptr;
};

TEST_F(ParkingTest, TheMapFollowsTheRiddenBike) { EXPECT_EQ(Get<Minimap>("Map")->Target(), At("Bike")); }

TEST_F(ParkingTest, StayingInTheFinishZoneFillsTheBarAndHandsOverToFootWhenFull) {
  RideTo({0, 0.5f, 0});
  Seconds(1.0);
  EXPECT_TRUE(zone->isParking);
  EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.03f) << "half a bar a second";
  // The total is now 1.9 s, about 0.95 of a bar, so nothing may have been handed over. The next
  // 0.2 s passes the 2 s mark.
  Seconds(0.9);
  EXPECT_FALSE(zone->isParked);
  EXPECT_FALSE(Shown("Fader"));
  Seconds(0.2);
  EXPECT_TRUE(zone->isParked) << "2 s after the bike came in";
  EXPECT_FALSE(bar->Enabled());
  EXPECT_FALSE(Shown("Finish"));
  // The level set-up has the player on foot.
  EXPECT_TRUE(Shown("Fader"));
  EXPECT_TRUE(Shown("FootControls"));
  EXPECT_FALSE(Shown("BikeControls"));
  EXPECT_EQ(Get<Minimap>("Map")->Target(), At("FootPlayer"));
  EXPECT_EQ(zone->parkingTrigger, At("Finish"));

  // Parked is for good: coming back to the zone neither refills the bar nor ends the ride again.
  At("Fader")->SetActive(false);
  // The finish zone was switched off on parking and is put back around the bike. Three seconds
  // would be enough to fill the bar once more.
  At("Finish")->SetActive(true);
  Seconds(3);
  EXPECT_TRUE(zone->isParked);
  EXPECT_FALSE(Shown("Fader"));
}

TEST_F(ParkingTest, LeavingTheFinishZoneEmptiesTheBarAndTheNextVisitStartsAgain) {
  RideTo({0, 0.5f, 0});
  Seconds(1.0);
  ASSERT_GT(bar->FillAmount(), 0.4f);
  RideTo({0, 0.5f, -30});
  // One step outside is enough to clear both the flag and the bar; the fill does not drain away
  // slowly.
  Steps(1);
  EXPECT_FALSE(zone->isParking);
  EXPECT_EQ(bar->FillAmount(), 0.0f);
  Seconds(1.0);
  EXPECT_EQ(bar->FillAmount(), 0.0f) << "outside, nothing fills";

  // Another point of the same zone. The two visits add up to 2.9 s at the first check, so a fill
  // kept from the first visit would already have parked the bike.
  RideTo({1, 0.5f, 1});
  Seconds(1.9);
  EXPECT_FALSE(zone->isParked) << "the first visit's second does not count";
  Seconds(0.2);
  EXPECT_TRUE(zone->isParked);
  EXPECT_TRUE(Shown("FootControls"));
}

// Each row changes one thing about the ride: the zone entered, the bike's tag or the detector's
// type. The 3 s stay is longer than the 2 s a valid visit needs.
TEST_F(ParkingTest, OnlyTheRiddenBikeInAFinishZoneParks) {
  struct Case {
    const char* what;
    const char* bikeTag;
    const char* zone;
    const char* type;
  };
  const Case cases[] = {
      {"a zone that is not a finish zone", "Bike", "Shed", "Bike"},
      {"a vehicle that is not the ridden one", "Parked", "Finish", "Bike"},
      {"a car zone", "Bike", "Finish", "Car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string scene = kScene;
    // The lengths 13 and 24 are those of the quoted tag and type entries in the scene text.
    // Changing those entries in kScene means changing these numbers too, or the replaced text is
    // no longer valid.
    scene.replace(scene.find(R"("tag": "Bike")"), 13, std::string(R"("tag": ")") + c.bikeTag + "\"");
    scene.replace(scene.find(R"("controllerType": "Bike")"), 24, std::string(R"("controllerType": ")") + c.type + "\"");
    ResetStatics();
    Load(scene);
    Steps(1);
    auto* detection = Get<SwitchControllerDetection>("Bike");
    RideTo(At(c.zone)->Position() + Vec3(0, 0.5f, 0));
    Seconds(3);
    EXPECT_FALSE(detection->isParking);
    EXPECT_FALSE(detection->isParked);
    EXPECT_EQ(Get<Image>("Bar")->FillAmount(), 0.0f);
    EXPECT_FALSE(Shown("Fader"));
  }
}

TEST_F(ParkingTest, TheBikeRiddenIntoTheZoneParksThere) {
  // Ridden for real: full throttle from 30 m out at a walking pace, then the brake in the zone.
  auto* bike = Get<BikeController>("Bike");
  bike->maxSpeed = 6;
  bike->throttle = 1;
  // The step limit ends the loop if the bike never arrives; the assertion after it then reports
  // the failure.
  for (int i = 0; i < 1000 && !zone->isParking; ++i) Steps(1);
  ASSERT_TRUE(zone->isParking);
  bike->throttle = 0;
  bike->brake = 1;
  Seconds(2.2);
  EXPECT_TRUE(zone->isParked);
  // The zone reaches 3 from its centre and the bike's box is 1 long on each side of its own, so
  // the two still overlap at 3.5.
  EXPECT_LT(std::abs(At("Bike")->Position().z), 3.5f) << "it stopped inside the zone";
}

}  // namespace
}  // namespace hedgerow::test

namespace hedgerow::test {
namespace {

class ZoneSceneFile : public PlayerVehicleTest {};

// The load as a whole must fail, and the log must quote the bad value, list the accepted ones and
// name the field.
TEST_F(ZoneSceneFile, AZoneOfAnUnknownVehicleTypeIsAnError) {
  engine.GetContent().AddScene("Broken", R"({"objects": [
    {"name": "Zone", "components": [{"type": "SwitchControllerDetection", "controllerType": "Boat"}]}]})");
  EXPECT_FALSE(engine.LoadScene("Broken"));
  const std::string log = LogText();
  EXPECT_NE(log.find("unknown controller type \"Boat\"; expected \"Bike\", \"Car\""), std::string::npos) << log;
  EXPECT_NE(log.find("controllerType"), std::string::npos) << "the message points at the field: " << log;
}

}  // namespace
}  // namespace hedgerow::test
