#include <cmath>
#include <string>

#include "PlayerVehicleFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/TargetDirectionIndicator.h"

namespace hedgerow::test {
namespace {

using Indicator = ::hedgerow::TargetDirectionIndicator;

const char* kScene = R"({"objects": [
  {"name": "Player", "position": [0, 0, 0]},
  {"name": "Target", "position": [0, 0, 37.9]},
  {"name": "Indicator", "components": [{"type": "TargetDirectionIndicator", "targetpos": "@Target",
    "player": "@Player", "direction": "@Indicator/Arrow:Image", "distancText": "@Indicator/Label:Text"}],
   "children": [{"name": "Arrow", "components": [{"type": "Image"}]},
                {"name": "Label", "components": [{"type": "Text", "text": "-"}]}]}
]})";

class IndicatorTest : public PlayerVehicleTest {
 protected:
  void SetUp() override {
    PlayerVehicleTest::SetUp();
    Load(kScene);
    Steps(1);
    ASSERT_EQ(Indicator::instance.Get(), Get<Indicator>("Indicator"));
  }
  std::string Label() { return Get<Text>("Indicator/Label")->text; }
  // Degrees the arrow is turned about the screen axis, in (-180, 180].
  float ArrowTurn() {
    const Quat q = At("Indicator/Arrow")->LocalRotation();
    float z = EulerFromQuat(q).z;
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST_F(IndicatorTest, ShowsTheWholeMetresToTheTarget) {
  EXPECT_EQ(Label(), "37m");
  EXPECT_NEAR(Get<Indicator>("Indicator")->distance, 37.9f, 1e-4f);
  EXPECT_EQ(Get<Indicator>("Indicator")->dist, 37);
}

TEST_F(IndicatorTest, TurnsTheArrowByTheAngleTowardsTheTarget) {
  struct Case {
    const char* what;
    Vec3 player, target;
    float indicatorYaw;
    float arrow;  // degrees about the screen axis
  };
  // The look rotation along player − target against the indicator's own rotation; the arrow image
  // is drawn 100 degrees round.
  const Case cases[] = {
      {"the look rotation is the indicator's own", {0, 0, 10}, {0, 0, 0}, 0, -100},
      {"a quarter turn to the indicator's right side", {10, 0, 0}, {0, 0, 0}, 0, 170},  // −90 − 100
      {"a quarter turn to its left side", {-10, 0, 0}, {0, 0, 0}, 0, -10},              // 90 − 100
      {"behind", {0, 0, -10}, {0, 0, 0}, 0, 80},                                        // 180 − 100
      {"the indicator itself turned", {10, 0, 0}, {0, 0, 0}, 90, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At("Player")->SetPosition(c.player);
    At("Target")->SetPosition(c.target);
    At("Indicator")->SetLocalEulerAngles({0, c.indicatorYaw, 0});
    Steps(1);
    EXPECT_NEAR(ArrowTurn(), c.arrow, 0.05f);
  }
}

TEST_F(IndicatorTest, FollowsItsTargetEveryPhysicsStepAndOnlyThen) {
  Indicator* indicator = Get<Indicator>("Indicator");
  // A frame without a physics step (the game stopped) changes nothing.
  engine.SetTimeScale(0.0);
  At("Target")->SetPosition({0, 0, 12.5f});
  engine.Step(0.1);
  EXPECT_EQ(Label(), "37m");
  engine.SetTimeScale(1.0);
  Steps(1);
  EXPECT_EQ(Label(), "12m");

  // Another component moves the target within one frame of five physics steps: the indicator sees
  // each position.
  struct Mover : Component {
    Ref<GameObject> target;
    Indicator* indicator = nullptr;
    std::string seen;
    void PhysicsStep() override {
      seen += std::to_string(indicator->dist) + " ";
      target->SetPosition(target->Position() + Vec3(0, 0, 1));
    }
  };
  auto* mover = engine.CreateObject("Mover")->AddComponent<Mover>();
  mover->target = At("Target");
  mover->indicator = indicator;
  Steps(1);  // the mover's first frame
  mover->seen.clear();
  engine.Step(0.1);
  EXPECT_EQ(mover->seen, "13 14 15 16 17 ");

  // With no target, the last values stay.
  const std::string last = Label();
  indicator->targetpos.Reset();
  At("Player")->SetPosition({500, 0, 0});
  Steps(3);
  EXPECT_EQ(Label(), last);
}

}  // namespace
}  // namespace hedgerow::test
