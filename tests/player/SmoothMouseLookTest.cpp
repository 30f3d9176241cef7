/*
 * Drives the look component with virtual sticks, raw mouse axes and recoil, one frame at a time,
 * and reads both the object's local rotation and the rotation fields kept beside it. The fixture
 * plays a small scene in which the look object is a child of the player. The clamp is tested on
 * its own, without a scene. Several expectations depend on the order within a frame: clamping
 * comes before that frame's stick step.
 */
#include <string>

#include "PlayerFixture.h"
#include "mission/SceneUIManager.h"
#include "player/InputControl.h"
#include "player/SmoothMouseLook.h"

namespace hedgerow::test {
namespace {

// The look object is given no player reference; the only link to the player is the one on the
// camera.
const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "CameraController", "playerObj": "@Player"}]},
  {"name": "Player", "components": [{"type": "FPSPlayer"}, {"type": "InputControl"}],
   "children": [{"name": "Look", "components": [{"type": "SmoothMouseLook"}]}]}
]})";

class SmoothMouseLookTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Play(kScene);
    look = Get<SmoothMouseLook>("Player/Look");
  }
  Vec3 LocalAngles() const { return look->Object().LocalEulerAngles(); }
  SmoothMouseLook* look = nullptr;
};

// Whole turns are taken off first and the sign is kept: −370 leaves −10 and −725 leaves −5. 200 is
// less than a turn, so it is not folded to −160 but clamped to 85.
TEST(SmoothMouseLookClamp, KeepsTheSignedRemainderThenClamps) {
  struct Case {
    float angle, min, max, expected;
  } cases[] = {
      {-370.0f, -85.0f, 85.0f, -10.0f}, {200.0f, -85.0f, 85.0f, 85.0f}, {370.0f, -360.0f, 360.0f, 10.0f},
      {-100.0f, -85.0f, 85.0f, -85.0f}, {45.0f, -85.0f, 85.0f, 45.0f},  {-725.0f, -360.0f, 360.0f, -5.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(SmoothMouseLookTest, FirstFrameFindsThePlayerThroughTheCamera) {
  EXPECT_EQ(look->playerObj.Get(), At("Player"));
  EXPECT_EQ(look->InputComponent.Get(), Get<InputControl>("Player"));
  EXPECT_FLOAT_EQ(look->sensitivityAmt, look->sensitivity);
}

TEST_F(SmoothMouseLookTest, TheLookStickTurnsTheObjectByItsSensitivity) {
  In().SetVirtualAxis("Mouse X", 0.5f);  // XSensitivity 2: one degree a frame
  Frames(10);
  EXPECT_NEAR(LocalAngles().y, 10.0f, 0.05f);
  In().SetVirtualAxis("Mouse X", 0.0f);
  In().SetVirtualAxis("Mouse Y", 0.5f);
  // 200 frames at one degree would reach 200, so the limit is certainly met. The last step is
  // added after the clamp, which allows 85 + 1 = 86.
  Frames(200);
  EXPECT_GE(look->rotationY, 85.0f) << "clamped once a frame, before the frame's own stick step";
  EXPECT_LE(look->rotationY, 86.0f + 1e-3f);
  EXPECT_NEAR(LocalAngles().y, 10.0f, 0.05f);
}

TEST_F(SmoothMouseLookTest, NothingChangesWhileTimeStands) {
  // Stick and mouse are both left deflected, so anything that ran at time scale 0 would move a
  // value. They stay held, and the first running frame must turn the object again.
  In().SetVirtualAxis("Mouse X", 1.0f);
  In().SetVirtualAxis("Mouse Y", 1.0f);
  In().SetAxis("Mouse X", 3.0f);
  Frames(5);
  const Quat before = look->Object().LocalRotation();
  const float x = look->rotationX, y = look->rotationY, delta = look->horizontalDelta;
  engine.SetTimeScale(0.0);
  Frames(20);
  EXPECT_EQ(look->Object().LocalRotation(), before);
  EXPECT_EQ(look->rotationX, x);
  EXPECT_EQ(look->rotationY, y);
  EXPECT_EQ(look->horizontalDelta, delta);
  engine.SetTimeScale(1.0);
  Frames(1);
  EXPECT_NE(look->Object().LocalRotation(), before);
}

// The object's own rotation stands still while rotationX still grows by 4 a frame, 20 after five
// frames.
TEST_F(SmoothMouseLookTest, ThirdPersonSkipsTheStickStep) {
  look->thirdPerson = true;
  const Quat before = look->Object().LocalRotation();
  In().SetAxis("Mouse X", 1.0f);  // the raw axis goes into the record unchanged
  Frames(5);
  EXPECT_EQ(look->Object().LocalRotation(), before);
  EXPECT_NEAR(look->rotationX, 5.0f * 4.0f, 1e-2f) << "the record's look still turns the framework's yaw";
  EXPECT_GT(look->horizontalDelta, 3.9f);
}

TEST_F(SmoothMouseLookTest, RecoilJoinsOnlyPastTheLimit) {
  struct Case {
    float recoilY;
    float rotationY, leftRecoil, inputY;
  } cases[] = {
      {90.0f, 85.0f, 0.0f, 85.0f},  // beyond what the look could still take: merged, then clamped
      {10.0f, 0.0f, 10.0f, 10.0f},  // kept apart, and counted in the framework's pitch
  };
  for (const Case& c : cases) {
    // Both fields are reset for each case, since the first one leaves rotationY at 85. Recoil of
    // 90 exceeds the 85 limit and is absorbed; 10 stays in recoilY, and inputY becomes 0 + 10.
    look->rotationY = 0.0f;
    look->recoilY = c.recoilY;
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationY, c.rotationY) << c.recoilY;
    EXPECT_FLOAT_EQ(look->recoilY, c.leftRecoil) << c.recoilY;
    EXPECT_FLOAT_EQ(look->inputY, c.inputY) << c.recoilY;
  }
}

TEST_F(SmoothMouseLookTest, ScopeZoomSetsTheStickSensitivity) {
  GameObject* hud = engine.CreateObject("HUD");
  auto* ui = hud->AddComponent<SceneUIManager>();
  ui->smoothMouseLook = look;
  struct Case {
    bool zoomed;
    float expected;
  } cases[] = {{true, 0.01f}, {false, 0.16f}};
  for (const Case& c : cases) {
    // Both axes are overwritten with fixed values, so leaving the scope gives 0.16 and not the
    // sensitivity set before it.
    ui->ZoomSmooth(c.zoomed);
    EXPECT_FLOAT_EQ(look->XSensitivity, c.expected) << c.zoomed;
    EXPECT_FLOAT_EQ(look->YSensitivity, c.expected) << c.zoomed;
  }
}

}  // namespace
}  // namespace hedgerow::test
