/*
 * Drives cars and bikes in fixed steps of 0.02 s and compares their speed, heading, position and
 * lean with values worked out by hand. Make builds a vehicle with round tuning numbers on one of
 * three mounts, and the tests write its inputs or speed directly and then call Steps. Table tests
 * destroy each vehicle and run one more step before building the next at the same spot. The last
 * two tests build vehicles from scene JSON instead, and one of them drives through virtual axes
 * and buttons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/RegisterVehicles.h"

namespace hedgerow::test {

namespace {

// Transform means no collider and no body at all. The other two get both, and differ only in the
// body's isKinematic flag.
enum class Mount { Transform, Kinematic, Dynamic };

const char* MountName(Mount m) {
  switch (m) {
    case Mount::Transform:
      return "moved by its transform";
    case Mount::Kinematic:
      return "on a kinematic body";
    case Mount::Dynamic:
      return "on a body";
  }
  return "?";
}

class VehicleTest : public ::testing::Test {
 protected:
  // Fifty steps make one second, so Steps(25) is 0.5 s.
  static constexpr float kStep = 0.02f;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override {
    RegisterPhysicsComponents(engine.Types());
    RegisterVehiclesComponents(engine.Types());
  }
  // A car standing on the ground with round numbers for its tuning.
  template <class V = CarController>
  V* Make(Mount mount, const Vec3& position = Vec3(0, 0.5f, 0), float heading = 0) {
    GameObject* o = engine.CreateObject("Vehicle");
    o->SetPosition(position);
    o->SetEulerAngles({0, heading, 0});
    // The box is 1 high and 3 long. With the default centre at y = 0.5 its underside is at ground
    // level, and its nose is 1.5 ahead of the centre, which the wall test relies on.
    if (mount != Mount::Transform) {
      o->AddComponent<BoxCollider>()->SetSize(Vec3(1.6f, 1.0f, 3.0f));
      o->AddComponent<Rigidbody>()->isKinematic = mount == Mount::Kinematic;
    }
    V* v = o->AddComponent<V>();
    v->maxSpeed = 20;
    v->maxReverseSpeed = 5;
    v->acceleration = 6;
    v->brakeDeceleration = 10;
    // Without rolling resistance a coasting vehicle keeps its speed, so a change of speed in these
    // tests comes from throttle, brake or a collision.
    v->rollingResistance = 0;
    v->maxSteerAngle = 45;
    // At full lock tan(45°) is 1, which reduces the yaw rate to speed / 2.5 and the turning radius
    // to 2.5 m.
    v->wheelbase = 2.5f;
    return v;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  // Gives 0 for +Z, 90 for +X and negative angles to the left, within -180 to 180 degrees.
  static float Heading(const GameObject& o) {
    const Vec3 f = o.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

  Engine engine{Options()};
};

TEST_F(VehicleTest, ThrottleSpeedsItUpAlongItsHeadingHoweverItIsMounted) {
  // One second at full throttle from rest, facing +X: 6 m/s, and the travel of 50 steps that each
  // add 0.12 m/s before moving.
  const float travel = 6.0f * kStep * kStep * (50 * 51 / 2);
  // The travel comes to 3.06 m, a little more than the 3 m of continuous motion, because each step
  // raises the speed before it moves.
  for (Mount mount : {Mount::Transform, Mount::Kinematic, Mount::Dynamic}) {
    SCOPED_TRACE(MountName(mount));
    CarController* car = Make(mount, {0, 0.5f, 0}, 90);
    car->throttle = 1;
    Steps(50);
    EXPECT_NEAR(car->speed, 6.0f, 1e-3f);
    const Vec3 p = car->Object().Position();
    EXPECT_NEAR(p.x, travel, 2e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 1e-3f) << "it stays on the ground";
    car->throttle = 1;
    // Four more seconds at 6 m/s² would reach 30 m/s, so the cap of 20 must hold.
    Steps(200);
    EXPECT_NEAR(car->speed, 20.0f, 1e-3f) << "top speed";
    car->throttle = -1;
    // Six seconds are ample: even at 6 m/s² the change from 20 to -5 takes under 4.2 s.
    Steps(300);
    EXPECT_NEAR(car->speed, -5.0f, 1e-3f) << "reverse is slower";
    // The old car has to be gone before the next pass puts another in the same place, where two
    // bodies would push each other apart.
    engine.Destroy(&car->Object());
    Steps(1);
  }
}

TEST_F(VehicleTest, SteeringTurnsTheHeadingByHowFastItGoes) {
  // Yaw rate = speed × tan(45°) / 2.5 m, in radians per second; ten steps are 0.2 s.
  struct Case {
    const char* what;
    // The expected heading in degrees after ten steps, positive to the right.
    float speed, steering, turned;
  };
  // Full lock at 10 m/s gives 10 / 2.5 × 0.2 = 0.8 rad, about 45.8°. Half steering halves the
  // angle and not its tangent, hence tan(22.5°) in that row. Negative speed flips the sign of the
  // turn, and steering of 3 is cut to 1.
  const Case cases[] = {
      {"right at 10 m/s", 10, 1, glm::degrees(10.0f / 2.5f * 0.2f)},
      {"left at 10 m/s", 10, -1, -glm::degrees(10.0f / 2.5f * 0.2f)},
      {"half right at 5 m/s", 5, 0.5f, glm::degrees(5.0f * std::tan(glm::radians(22.5f)) / 2.5f * 0.2f)},
      {"right in reverse turns the tail right", -4, 1, -glm::degrees(4.0f / 2.5f * 0.2f)},
      {"standing still", 0, 1, 0},
      {"beyond full lock counts as full", 10, 3, glm::degrees(10.0f / 2.5f * 0.2f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarController* car = Make(Mount::Transform);
    Steps(1);
    // The speed is written after a first step, so the car is already running when the test takes
    // over.
    car->speed = c.speed;
    car->steering = c.steering;
    Steps(10);
    EXPECT_NEAR(Heading(car->Object()), c.turned, 0.05f);
    EXPECT_NEAR(car->speed, c.speed, 1e-4f) << "steering alone keeps the speed";
    engine.Destroy(&car->Object());
    Steps(1);
  }
}

TEST_F(VehicleTest, FullLockDrivesAroundACircleOfTheTurningRadius) {
  // Radius = wheelbase / tan(45°) = 2.5 m; turning right from the origin facing +Z, the centre is
  // at +X.
  CarController* car = Make(Mount::Dynamic);
  Steps(1);
  car->speed = 5;
  car->steering = 1;
  const Vec3 centre(2.5f, 0.5f, 0);
  float farthest = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    // Keeps the worst distance from the ideal circle, whether inside or outside it. The car moves
    // 0.1 m a step along straight pieces, so a small deviation is allowed.
    farthest = std::max(farthest, std::abs(glm::length(car->Object().Position() - centre) - 2.5f));
  }
  EXPECT_LT(farthest, 0.15f);
  // 2 s at 5 m/s is 10 m of a 15.7 m circle.
  const float angle = 10.0f / 2.5f;
  // The car starts on the -X side of the centre, which is why the cosine is negated. An angle of 4
  // rad puts the expected point near x = 4.13, z = -1.89.
  const Vec3 expected = centre + Vec3(-2.5f * std::cos(angle), 0, 2.5f * std::sin(angle));
  EXPECT_NEAR(car->Object().Position().x, expected.x, 0.2f);
  EXPECT_NEAR(car->Object().Position().z, expected.z, 0.2f);
}

TEST_F(VehicleTest, TheBrakeSlowsItByHowHardItIsPressedAndNeverReverses) {
  struct Case {
    const char* what;
    float brake, throttle;
    int steps;
    float speed;
  };
  // Full brake takes off 10 m/s each second, so 0.5 s leaves 5 of the initial 10. Against full
  // throttle the net loss is 10 - 6 = 4 m/s², which leaves 8. Two seconds would remove 20, but the
  // speed must stop at 0.
  const Case cases[] = {
      {"full brake for 0.5 s", 1, 0, 25, 5},
      {"half brake for 0.5 s", 0.5f, 0, 25, 7.5f},
      {"no brake", 0, 0, 25, 10},
      {"full brake against full throttle", 1, 1, 25, 8},
      {"full brake for 2 s stops it", 1, 0, 100, 0},
      {"a brake past full counts as full", 4, 0, 25, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarController* car = Make(Mount::Kinematic);
    Steps(1);
    car->speed = 10;
    car->brake = c.brake;
    car->throttle = c.throttle;
    // The car faces +Z, so ending below this z would mean it had rolled backwards.
    const float z = car->Object().Position().z;
    Steps(c.steps);
    EXPECT_NEAR(car->speed, c.speed, 1e-3f);
    EXPECT_GE(car->Object().Position().z, z) << "it never rolls back";
    engine.Destroy(&car->Object());
    Steps(1);
  }
}

TEST_F(VehicleTest, SettingItsTransformPutsItThereAndItDrivesOnFromThere) {
  for (Mount mount : {Mount::Transform, Mount::Dynamic}) {
    SCOPED_TRACE(MountName(mount));
    CarController* car = Make(mount);
    Steps(1);
    car->speed = 5;
    Steps(10);
    GameObject& o = car->Object();
    // The transform is changed from outside between steps. The controller must carry on from the
    // new place and heading, and on the dynamic mount the body must not bring back its old
    // position or its motion along +Z.
    o.SetPosition({100, 0.5f, 100});
    o.SetEulerAngles({0, 90, 0});
    Steps(10);
    EXPECT_NEAR(o.Position().x, 101, 1e-2f) << "ten steps of 5 m/s along its new heading";
    EXPECT_NEAR(o.Position().z, 100, 1e-3f);
    EXPECT_NEAR(Heading(o), 90, 1e-3f);
    engine.Destroy(&o);
    Steps(1);
  }
}

TEST_F(VehicleTest, AWallStopsItAndTakesItsSpeed) {
  GameObject* wall = engine.CreateObject("Wall");
  wall->SetPosition({0, 1, 12});
  wall->AddComponent<BoxCollider>()->SetSize(Vec3(10, 2, 1));  // face at z = 11.5
  CarController* car = Make(Mount::Dynamic);
  car->throttle = 1;
  // In 3 s an unhindered car would travel about 27 m, far beyond the wall.
  Steps(150);
  EXPECT_LT(car->Object().Position().z + 1.5f, 11.6f) << "its nose is at the wall, not through it";
  EXPECT_GT(car->Object().Position().z + 1.5f, 11.0f);
  // With the throttle released and no rolling resistance, one step could not take away much speed.
  // A low value here means the wall had already taken it.
  car->throttle = 0;
  Steps(1);
  EXPECT_LT(car->speed, 0.5f) << "it is not still pushing at full speed";
}

TEST_F(VehicleTest, TheBikeLeansIntoItsTurns) {
  struct Case {
    const char* what;
    float steering, maxLean, lean;  // lean: 0 means "the balanced lean"
  };
  // The balanced lean at 10 m/s on full right lock (yaw rate 4 rad/s over a 2.5 m wheelbase).
  const float balanced = glm::degrees(std::atan(10.0f * 4.0f / 9.81f));
  // The balanced lean is atan(40 / 9.81), about 76.2°, so a limit of 80 leaves it alone and a
  // limit of 30 cuts it. Without steering the yaw rate is 0, and so is the lean.
  const Case cases[] = {
      {"right, as far as it needs", 1, 80, balanced},
      {"left", -1, 80, -balanced},
      {"right, held to its limit", 1, 30, 30},
      {"straight", 0, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BikeController* bike = Make<BikeController>(Mount::Transform);
    bike->maxLean = c.maxLean;
    Steps(1);
    bike->speed = 10;
    bike->steering = c.steering;
    // A single step is enough for the full lean, so it must be reached at once and not eased in.
    Steps(1);
    EXPECT_NEAR(bike->Lean(), c.lean, 1e-2f);
    // Leaning right dips its right side.
    EXPECT_NEAR(bike->Object().Right().y, -std::sin(glm::radians(c.lean)), 1e-3f);
    EXPECT_NEAR(bike->Object().Forward().y, 0, 1e-5f) << "the lean does not tip its nose";
    engine.Destroy(&bike->Object());
    Steps(1);
  }
}

TEST_F(VehicleTest, SceneFileSetsItUpAndTheOnScreenControlsDriveIt) {
  engine.GetContent().AddScene("Road", R"({"objects": [
    {"name": "Car", "position": [0, 0.5, 0], "components": [
      {"type": "BoxCollider", "size": [1.6, 1, 3]}, {"type": "Rigidbody"},
      {"type": "CarController", "throttleAxis": "Throttle", "steeringAxis": "Steer",
       "brakeButton": "Brake", "acceleration": 5, "maxSpeed": 12}]},
    {"name": "Bike", "tag": "Player", "components": [{"type": "BikeController"}]}
  ]})");
  ASSERT_TRUE(engine.LoadScene("Road"));
  Steps(2);
  GameObject* carObject = engine.FindByPath("Car");
  ASSERT_NE(carObject, nullptr);
  auto* car = carObject->GetComponent<CarController>();
  ASSERT_NE(car, nullptr);
  // The scene gives the car no tag, so this one comes from the controller, and a car gets "Bike"
  // as well.
  EXPECT_EQ(carObject->Tag(), "Bike") << "the zones know a ridden vehicle by this tag";
  EXPECT_EQ(engine.FindByPath("Bike")->Tag(), "Player") << "a tag the scene gave is kept";

  Input& input = engine.System<Input>();
  input.SetVirtualAxis("Throttle", 1);
  Steps(100);
  // Two seconds at the scene's 5 m/s² give 10, still below its limit of 12.
  EXPECT_NEAR(car->speed, 10, 1e-2f);
  input.SetVirtualAxis("Throttle", 0);
  input.SetVirtualAxis("Steer", 1);
  Steps(5);
  EXPECT_GT(Heading(*carObject), 5.0f);
  input.SetVirtualButton("Brake", true);
  const float before = car->speed;
  Steps(2);
  EXPECT_FLOAT_EQ(car->BrakeInput(), 1);
  // The scene sets neither value, so 14 and 1.5 are the controller's defaults. Two steps take off
  // 0.04 × 15.5 = 0.62 m/s.
  EXPECT_NEAR(car->speed, before - 2 * kStep * (14.0f + 1.5f), 0.02f) << "the car's brake and rolling resistance";

  carObject->SetActive(false);
  carObject->SetActive(true);
  EXPECT_EQ(car->speed, 0) << "a vehicle put away comes back standing";
}

// No component type is registered by hand here, unlike in the fixture. The scene's type names must
// resolve with what a newly built engine already knows.
TEST(Vehicles, AFreshEngineKnowsTheVehiclesAndThePlayerForSceneFiles) {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  Engine engine(o);
  engine.GetContent().AddScene("Garage", R"({"objects": [
    {"name": "Car", "components": [{"type": "CarController"}]},
    {"name": "Bike", "components": [{"type": "BikeController"}]},
    {"name": "Player", "components": [{"type": "FPSPlayer"}]}]})");
  ASSERT_TRUE(engine.LoadScene("Garage"));
  engine.Step(0.02);
  EXPECT_NE(engine.FindByPath("Car")->GetComponent<CarController>(), nullptr);
  EXPECT_NE(engine.FindByPath("Bike")->GetComponent<BikeController>(), nullptr);
}

}  // namespace
}  // namespace hedgerow::test
