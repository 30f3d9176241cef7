/*
 * Checks that the brake lights swap the material of their listed renderers according to the brake
 * value of a CarController. One test writes car->brake directly and steps a frame per value; the
 * other goes the whole way from an on-screen button through the car to the lights. Load leaves the
 * scene's first frame to the next step, so nothing is read before a step has run.
 */
#include <string>

#include "PlayerVehicleFixture.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/CarController.h"
#include "player/Drive_CustomeBrakeLights.h"

namespace hedgerow::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Car", "components": [
    {"type": "CarController"},
    {"type": "Drive_CustomeBrakeLights", "brakeLightsMaterial_On": "BrakeOn", "brakeLightsMaterial_Off": "BrakeOff",
     "brakeLightsMeshRenderer": ["@Car/Left:MeshRenderer", "@Car/Right:MeshRenderer"]}],
   "children": [
    {"name": "Left", "components": [{"type": "MeshRenderer", "materials": ["Glass"]}]},
    {"name": "Right", "components": [{"type": "MeshRenderer", "materials": ["Glass"]}]},
    {"name": "Body", "components": [{"type": "MeshRenderer", "materials": ["Paint"]}]}]}
]})";

class BrakeLights : public PlayerVehicleTest {};

TEST_F(BrakeLights, FollowTheBrakeAroundATenthAndHoldAtExactlyATenth) {
  Load(kScene);
  auto* car = Get<CarController>("Car");
  struct Case {
    float brake;
    const char* lights;
  };
  // Each row is one frame after the brake is set, in this order.
  const Case cases[] = {
      {0.0f, "BrakeOff"}, {0.5f, "BrakeOn"},  {0.1f, "BrakeOn"}, {0.05f, "BrakeOff"},
      {0.1f, "BrakeOff"}, {0.11f, "BrakeOn"}, {1.0f, "BrakeOn"}, {0.09f, "BrakeOff"},
  };
  // The result depends on the row before: 0.1 keeps BrakeOn after 0.5 but keeps BrakeOff after
  // 0.05. Reordering or dropping rows therefore changes what the 0.1 rows must expect.
  for (const Case& c : cases) {
    SCOPED_TRACE("brake " + std::to_string(c.brake));
    car->brake = c.brake;
    Steps(1);
    EXPECT_EQ(Get<MeshRenderer>("Car/Left")->GetMaterial().name, c.lights);
    EXPECT_EQ(Get<MeshRenderer>("Car/Right")->GetMaterial().name, c.lights);
    EXPECT_EQ(Get<MeshRenderer>("Car/Body")->GetMaterial().name, "Paint") << "only the listed lights";
  }
}

// The scene gives the lights no reference to a car, so they have to find the one beside them.
TEST_F(BrakeLights, FindTheCarOnTheirObjectAndFollowItsOnScreenBrake) {
  Load(R"({"objects": [
    {"name": "Car", "components": [{"type": "CarController", "brakeButton": "Brake"},
      {"type": "Drive_CustomeBrakeLights", "brakeLightsMaterial_On": "On", "brakeLightsMaterial_Off": "Off",
       "brakeLightsMeshRenderer": ["@Car:MeshRenderer"]}, {"type": "MeshRenderer"}]}
  ]})");
  Steps(2);
  EXPECT_EQ(Get<MeshRenderer>("Car")->GetMaterial().name, "Off");
  // The name matches the car's brakeButton. The steps let the press become a brake value above
  // 0.1, which the lights then see.
  engine.System<Input>().SetVirtualButton("Brake", true);
  Steps(2);
  EXPECT_EQ(Get<MeshRenderer>("Car")->GetMaterial().name, "On");
}

}  // namespace
}  // namespace hedgerow::test
