/*
 * Checks how one component turns sticks, pad axes, named buttons and handler calls into public
 * values such as moveX, zoomHold and lookX, and how these reach player->input, which the framework
 * reads. ApplyDeadzone is tested alone as a static function; the other tests share a scene with a
 * player and a rocket launcher. Input set through In() shows up after the next stepped frame,
 * while handlers such as Fire, Zoom and GunChange act at once.
 */
#include <cmath>
#include <string>

#include "PlayerFixture.h"
#include "mission/SceneUIManager.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/vehicles/RocketLauncher.h"
#include "player/InputControl.h"

namespace hedgerow::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Player", "components": [{"type": "FPSPlayer"},
                                    {"type": "InputControl", "weapon": "@Launcher:RocketLauncher"}]},
  {"name": "Launcher", "components": [{"type": "RocketLauncher", "rocket": "template:Rocket"}]}
]})";

class InputControlTest : public PlayerTest {
 protected:
  // The Rocket template is added before Play because the launcher in the scene refers to it by
  // name.
  void SetUp() override {
    PlayerTest::SetUp();
    engine.GetContent().AddTemplate("Rocket", R"({"name": "Rocket"})");
    Play(kScene);
    control = Get<InputControl>("Player");
    player = Get<FPSPlayer>("Player");
  }
  InputControl* control = nullptr;
  FPSPlayer* player = nullptr;
};

TEST(InputControlDeadzone, RescalesOutsideTheZone) {
  struct Case {
    Vec2 stick;
    Vec2 expected;
  } cases[] = {
      {{0.1f, 0.0f}, {0.0f, 0.0f}},     {{1.0f, 0.0f}, {1.0f, 0.0f}}, {{0.575f, 0.0f}, {0.5f, 0.0f}},
      {{0.0f, -0.575f}, {0.0f, -0.5f}}, {{0.6f, 0.8f}, {0.6f, 0.8f}}, {{0.1f, 0.1f}, {0.0f, 0.0f}},
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
  };
  // With a zone of 0.15, a stick at 0.575 gives (0.575 - 0.15) / (1 - 0.15) = 0.5. The zone is
  // measured on the stick's length, not per axis: (0.6, 0.8) has length 1 and passes unchanged,
  // while (0.1, 0.1) has length 0.141 and gives zero. The centred stick must come out as zero too,
  // although it has no direction to scale along.
  for (const Case& c : cases) {
    const Vec2 out = InputControl::ApplyDeadzone(c.stick, 0.15f);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
  }
}

TEST_F(InputControlTest, SticksGoThroughTheDeadzoneIntoMoveValuesAndTheFramework) {
  struct Case {
    float stick;
    float expected;
  } cases[] = {{0.1f, 0.0f}, {1.0f, 1.0f}, {0.575f, 0.5f}, {-0.575f, -0.5f}};
  for (const Case& c : cases) {
    In().SetVirtualAxis("Horizontal", c.stick);
    Frames(1);
    EXPECT_NEAR(control->moveX, c.expected, 1e-4f) << c.stick;
    EXPECT_NEAR(player->input.moveX, c.expected, 1e-4f) << "the framework reads the same value";
  }
}

TEST_F(InputControlTest, DirectionButtonsCancelAndAddToTheStick) {
  struct Case {
    bool left, right, forward, back;
    float stickY;
    float moveX, moveY;
  } cases[] = {
      {true, true, false, false, 0.0f, 0.0f, 0.0f},  // opposite buttons cancel
      {true, false, false, false, 0.0f, -1.0f, 0.0f},
      {false, true, false, false, 0.0f, 1.0f, 0.0f},
      {false, false, true, true, 0.0f, 0.0f, 0.0f},
      {false, false, true, false, -1.0f, 0.0f, 0.0f},  // held forward, stick fully back
      {false, false, true, false, 1.0f, 0.0f, 1.0f},   // both forward: clamped
      {false, false, false, true, 0.0f, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    // Buttons and the virtual axis keep their state between rows, so each row writes all of them.
    // A button counts as a full deflection added to the stick: forward with the stick at -1 gives
    // 0, and forward with the stick at 1 gives 2, limited to 1.
    In().SetButton("Left", c.left);
    In().SetButton("Right", c.right);
    In().SetButton("Forward", c.forward);
    In().SetButton("Back", c.back);
    In().SetVirtualAxis("Vertical", c.stickY);
    Frames(1);
    EXPECT_FLOAT_EQ(control->moveX, c.moveX) << c.left << c.right << c.forward << c.back << c.stickY;
    EXPECT_FLOAT_EQ(control->moveY, c.moveY) << c.left << c.right << c.forward << c.back << c.stickY;
  }
}

// A Hold value follows the axis, while a Press value is true just in the frame where the direction
// begins. The xbdp state flags remember that a direction has already been reported.
TEST_F(InputControlTest, PadDirectionPressesOnlyInTheFirstFrameAndRearmsAtZero) {
  In().SetAxis("Xbox Dpad X", 1.0f);
  Frames(1);
  EXPECT_TRUE(control->xboxDpadRightPress);
  EXPECT_TRUE(control->xboxDpadRightHold);
  Frames(1);
  EXPECT_FALSE(control->xboxDpadRightPress) << "still held: no second press";
  EXPECT_TRUE(control->xboxDpadRightHold);
  Frames(3);
  EXPECT_FALSE(control->xboxDpadRightPress);

  In().SetAxis("Xbox Dpad X", -1.0f);  // straight over to the left
  // Crossing from 1 to -1 without a frame at 0 must still press left and clear the right side's
  // hold and state flag.
  Frames(1);
  EXPECT_TRUE(control->xboxDpadLeftPress);
  EXPECT_FALSE(control->xboxDpadRightHold);
  EXPECT_FALSE(control->xbdpRstate);

  In().SetAxis("Xbox Dpad X", 0.0f);
  Frames(1);
  EXPECT_FALSE(control->xboxDpadLeftHold || control->xboxDpadLeftPress || control->xbdpLstate);
  In().SetAxis("Xbox Dpad X", -1.0f);
  Frames(1);
  EXPECT_TRUE(control->xboxDpadLeftPress) << "back at 0 re-arms the edge";

  In().SetAxis("Xbox Dpad Y", -1.0f);
  Frames(1);
  EXPECT_TRUE(control->xboxDpadDownPress);
  EXPECT_FALSE(control->xboxDpadUpHold);
  Frames(1);
  EXPECT_FALSE(control->xboxDpadDownPress);
  EXPECT_TRUE(control->xboxDpadDownHold);
}

TEST_F(InputControlTest, NamedButtonsGiveHeldValuesAndOneFramePresses) {
  In().SetButton("Lean Left", true);
  In().SetButton("Select Weapon 3", true);
  In().SetVirtualButton("Throw Grenade", true);
  Frames(1);
  EXPECT_TRUE(control->leanLeftHold);
  EXPECT_TRUE(control->selectWeap3Press);
  EXPECT_FALSE(control->selectWeap2Press);
  EXPECT_TRUE(control->grenadeHold);
  EXPECT_TRUE(player->input.grenadeHold);
  // The buttons are still down, so the held values stay true and the press must end by itself.
  Frames(1);
  EXPECT_TRUE(control->leanLeftHold);
  EXPECT_FALSE(control->selectWeap3Press) << "a press lasts one frame";
  EXPECT_FALSE(Logged("Select Weapon")) << "the player's names are part of the input configuration";
}

TEST_F(InputControlTest, RocketFireLaunchesOnlyWithRocketsLeft) {
  struct Case {
    int rockets;
    int launched;
    int left;
  } cases[] = {{0, 0, 0}, {1, 1, 0}};
  for (const Case& c : cases) {
    auto* launcher = Get<RocketLauncher>("Launcher");
    // The count starts at zero for each row, and the last launch is put far in the past so that
    // the time since it cannot decide the outcome. With no rockets the counter must stay at 0 and
    // not go to -1.
    launcher->rocketsLaunched = 0;
    launcher->lastLaunchTime = -1000.0;
    Constants::rocketfire = c.rockets;
    control->RocketFire();
    EXPECT_EQ(launcher->rocketsLaunched, c.launched) << c.rockets;
    EXPECT_EQ(Constants::rocketfire, c.left) << c.rockets;
  }
}

// While the player restarts, the component clears fire and leaves its other values as they were.
// The left button and the stick are set during that time, yet moveXButton and moveY stay 0. The
// button is still down afterwards, so one normal frame brings moveX to -1.
TEST_F(InputControlTest, RestartingPlayerReadsNoFireAndNothingElseChanges) {
  control->Fire(true);
  EXPECT_TRUE(player->input.fireHold);
  player->restarting = true;
  In().SetButton("Left", true);
  In().SetVirtualAxis("Vertical", 1.0f);
  Frames(2);
  EXPECT_FALSE(control->fireHold);
  EXPECT_FALSE(player->input.fireHold);
  EXPECT_FLOAT_EQ(control->moveXButton, 0.0f) << "no other value is refreshed";
  EXPECT_FLOAT_EQ(control->moveY, 0.0f);
  player->restarting = false;
  Frames(1);
  EXPECT_FLOAT_EQ(control->moveX, -1.0f);
}

TEST_F(InputControlTest, HandlersKeepTheirValueAndReachTheFramework) {
  EXPECT_TRUE(control->sprintHold) << "the player always runs when allowed";
  EXPECT_TRUE(player->input.sprintHold);
  control->Zoom(true);
  control->Crouch(true);
  control->PickObject(true);
  control->Throw_Granade(true);
  // The frames show which handler values last: zoom, crouch and use stay set, while the grenade
  // value is overwritten from a virtual button that nobody holds.
  Frames(3);
  EXPECT_TRUE(control->zoomHold && control->crouchHold && control->useHold);
  EXPECT_FALSE(control->grenadeHold) << "each frame reads the grenade from the virtual button";
  EXPECT_TRUE(player->input.zoomHold && player->input.crouchHold && player->input.useHold);
  EXPECT_TRUE(Logged("Throw_Granade true"));
  control->Zoom(false);
  // No frame runs after Zoom(false), so the handler itself has to write the framework's value.
  EXPECT_FALSE(player->input.zoomHold);
}

TEST_F(InputControlTest, LookAccelerationIsSquaredAndFollowsTheFrameTime) {
  // A stick at 0.575 reads 0.5 after the dead zone: 0.5 x |0.5| per 60th of a second.
  In().SetVirtualAxis("Mouse X", 0.575f);
  engine.StepFrames(120, 1.0 / 60.0);
  EXPECT_NEAR(control->lookX, 0.25f, 1e-3f);
  // The stick's share grows with the frame length: 0.25 for a 60th of a second becomes 0.5 for a
  // 30th.
  engine.StepFrames(120, 1.0 / 30.0);
  EXPECT_NEAR(control->lookX, 0.5f, 2e-3f) << "a frame twice as long turns twice as far";
  In().SetAxis("Mouse X", 2.0f);
  // The virtual stick is still held, so its share comes on top of the raw 2 and the sum must
  // exceed it.
  Frames(1);
  EXPECT_GT(control->lookX, 2.0f) << "the raw axis is added unchanged";
}

TEST_F(InputControlTest, GunChangeSetsTheWheelAndHidesTheZoomSlider) {
  GameObject* hud = engine.CreateObject("HUD");
  GameObject* slider = engine.CreateObject("ZoomSlider", hud);
  auto* ui = hud->AddComponent<SceneUIManager>();
  ui->zoomSlider = slider;
  // GunChange gets no reference to the HUD and reaches the slider through this class-wide
  // instance, so it has to be set before the call.
  SceneUIManager::instance = ui;
  control->GunChange(1.0f);
  EXPECT_FLOAT_EQ(control->mouseWheel, 1.0f);
  EXPECT_FALSE(slider->ActiveSelf());
}

}  // namespace
}  // namespace hedgerow::test
