/*
 * Gathers the player's controls into one record and copies part of it to the framework. Created
 * declares the device names, FirstFrame finds the FPSPlayer, and Frame then polls the controls,
 * shapes the sticks and ends in Publish. The screen handlers change single fields between polls,
 * and those the framework reads are published at once. Fields that Frame does not poll, such as
 * zoomHold and crouchHold, keep the last value a handler gave them. Without a player Frame reads
 * nothing and Publish returns.
 */
#include "player/InputControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Constants.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/input/Input.h"
#include "platform/vehicles/RocketLauncher.h"

namespace hedgerow {

namespace {

// The device's input configuration for the player: every name polled below.
const char* const kAxes[] = {"Xbox Dpad X", "Xbox Dpad Y"};
const char* const kButtons[] = {"Left",
                                "Right",
                                "Forward",
                                "Back",
                                "Fire Mode",
                                "Lean Left",
                                "Lean Right",
                                "Melee Attack",
                                "Holster Weapon",
                                "Drop Weapon",
                                "Bullet Time",
                                "Toggle Deadzone Aiming",
                                "Help",
                                "Main Menu",
                                "Pause",
                                "Select Next Weapon",
                                "Select Previous Weapon",
                                "Select Next Grenade",
                                "Select Weapon 1",
                                "Select Weapon 2",
                                "Select Weapon 3",
                                "Select Weapon 4",
                                "Select Weapon 5",
                                "Select Weapon 6",
                                "Select Weapon 7",
                                "Select Weapon 8",
                                "Select Weapon 9",
                                "Select Weapon 0"};

float Direction(bool negative, bool positive) {
  // Opposite keys held together cancel out: left and right give 0, not whichever is tested first.
  if (negative && !positive) return -1.0f;
  if (positive && !negative) return 1.0f;
  return 0.0f;
}

}  // namespace

Vec2 InputControl::ApplyDeadzone(const Vec2& stick, float zone) {
  const float length = glm::length(stick);
  // The second test keeps a centred stick out of the division when zone is 0: 0 < 0 is false, and
  // 0 / 0 would give NaN.
  if (length < zone || length <= 0.0f) return Vec2(0.0f);
  // Keeps the direction and rescales the length, so the output starts from 0 at the edge of the
  // zone instead of jumping. With zone 0.15, a length of 0.575 gives 0.425 / 0.85 = 0.5, and 1
  // gives 1. The zone must stay below 1, or the divisor reaches 0. A length above 1 gives more
  // than 1, which Frame clamps for movement.
  return (stick / length) * ((length - zone) / (1.0f - zone));
}

float InputControl::AccelerateInput(float input) const {
  // Frame time in sixtieths of a second: 1 at 60 frames a second, 2 at 30.
  const float frame = static_cast<float>(GetTime().smoothDeltaTime) * 60.0f;
  // The 0.125 and the 8 cancel, leaving the input times its own magnitude; the sign survives
  // because only one factor goes through fabs. At 60 frames a second 0.5 gives 0.25, -0.5 gives
  // -0.25 and 1 gives 1.
  return input * 0.125f * (std::fabs(input) * 8.0f) * frame;
}

void InputControl::Created() {
  Input& input = GetEngine().System<Input>();
  for (const char* axis : kAxes) input.DeclareAxis(axis);
  for (const char* button : kButtons) input.DeclareButton(button);
}

void InputControl::FirstFrame() {
  FPSPlayerComponent = Object().GetComponent<FPSPlayer>();
  // The player always runs when the framework allows it.
  sprintHold = true;
  Publish();
}

// Splits one axis into hold flags and one-call presses for its two ends. The state flags remember
// the previous call: at a steady +1 the first call sets highPress, the second clears it while
// highHold stays true. There is no dead zone here, so any value other than 0 counts.
void InputControl::ReadPad(float axis, bool& lowHold, bool& highHold, bool& lowPress, bool& highPress, bool& lowState,
                           bool& highState) {
  if (axis > 0.0f) {
    highHold = true;
    lowHold = false;
    lowState = false;
    lowPress = false;
    // Must read highState before the next line sets it; the other way round no press would be
    // reported.
    highPress = !highState;
    highState = true;
  } else if (axis < 0.0f) {
    lowHold = true;
    highHold = false;
    // Forgetting the opposite end lets a swing straight across, with no 0 in between, count as a
    // fresh press each time it changes side.
    highState = false;
    highPress = false;
    lowPress = !lowState;
    lowState = true;
  } else {
    lowHold = highHold = lowPress = highPress = lowState = highState = false;
  }
}

void InputControl::Frame() {
  FPSPlayer* player = FPSPlayerComponent.Get();
  // While the player restarts, polling stops and fire is released in both records; it is written
  // straight to player->input because this path skips Publish. The other fields stay as they were.
  if (!player || player->restarting) {
    fireHold = false;
    if (player) player->input.fireHold = false;
    return;
  }
  Input& in = GetEngine().System<Input>();
  // The handles are looked up once, on the first frame that gets past the player check, so later
  // frames need no lookup by string.
  if (!names_) {
    names_ = std::make_unique<Names>();
    Names& n = *names_;
    n.left = in.ButtonNamed("Left");
    n.right = in.ButtonNamed("Right");
    n.forward = in.ButtonNamed("Forward");
    n.back = in.ButtonNamed("Back");
    n.fireMode = in.ButtonNamed("Fire Mode");
    n.leanLeft = in.ButtonNamed("Lean Left");
    n.leanRight = in.ButtonNamed("Lean Right");
    n.melee = in.ButtonNamed("Melee Attack");
    n.holster = in.ButtonNamed("Holster Weapon");
    n.drop = in.ButtonNamed("Drop Weapon");
    n.bulletTime = in.ButtonNamed("Bullet Time");
    n.deadzone = in.ButtonNamed("Toggle Deadzone Aiming");
    n.help = in.ButtonNamed("Help");
    n.menu = in.ButtonNamed("Main Menu");
    n.pause = in.ButtonNamed("Pause");
    n.next = in.ButtonNamed("Select Next Weapon");
    n.previous = in.ButtonNamed("Select Previous Weapon");
    n.nextGrenade = in.ButtonNamed("Select Next Grenade");
    // Index i holds the name ending in i, so weapon[0] is "Select Weapon 0".
    for (int i = 0; i <= 9; ++i) n.weapon[i] = in.ButtonNamed("Select Weapon " + std::to_string(i));
    n.mouseX = in.AxisNamed("Mouse X");
    n.mouseY = in.AxisNamed("Mouse Y");
    n.dpadX = in.AxisNamed("Xbox Dpad X");
    n.dpadY = in.AxisNamed("Xbox Dpad Y");
    n.horizontal = in.VirtualAxisNamed("Horizontal");
    n.vertical = in.VirtualAxisNamed("Vertical");
    n.lookX = in.VirtualAxisNamed("Mouse X");
    n.lookY = in.VirtualAxisNamed("Mouse Y");
    n.grenade = in.VirtualButtonNamed("Throw Grenade");
  }
  const Names& n = *names_;

  leftHold = in.GetButton(n.left);
  rightHold = in.GetButton(n.right);
  forwardHold = in.GetButton(n.forward);
  backHold = in.GetButton(n.back);
  moveXButton = Direction(leftHold, rightHold);
  moveYButton = Direction(backHold, forwardHold);

  // Both axes go in as one vector because the zone is measured on the stick's length: (0.12, 0.12)
  // is about 0.17 long and passes a zone of 0.15, though neither part would alone.
  moveInput = ApplyDeadzone({in.GetVirtualAxis(n.horizontal), in.GetVirtualAxis(n.vertical)}, deadzone);
  lookInput = ApplyDeadzone({in.GetVirtualAxis(n.lookX), in.GetVirtualAxis(n.lookY)}, deadzone);
  // Keys and stick add up, and the clamp keeps the sum in range: 1 + 0.5 becomes 1, while -1 + 0.5
  // leaves -0.5.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  // Mouse movement is added as read; only the stick part goes through the acceleration curve, and
  // the sum is not clamped.
  lookX = in.GetAxis(n.mouseX) + AccelerateInput(lookInput.x);
  lookY = in.GetAxis(n.mouseY) + AccelerateInput(lookInput.y);

  ReadPad(in.GetAxis(n.dpadX), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress, xboxDpadRightPress, xbdpLstate,
          xbdpRstate);
  // Up is the positive end of this axis, so Down takes the low slots and Up the high ones.
  ReadPad(in.GetAxis(n.dpadY), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress, xboxDpadUpPress, xbdpDstate,
          xbdpUstate);

  // The presses polled here come from GetButtonDown and are rewritten on each poll, so a reader
  // has to pick one up before the next poll.
  fireModePress = in.GetButtonDown(n.fireMode);
  leanLeftHold = in.GetButton(n.leanLeft);
  leanRightHold = in.GetButton(n.leanRight);
  meleePress = in.GetButtonDown(n.melee);
  grenadeHold = in.GetVirtualButton(n.grenade);
  flashlightPress = false;
  holsterPress = in.GetButtonDown(n.holster);
  dropPress = in.GetButtonDown(n.drop);
  bulletTimePress = in.GetButtonDown(n.bulletTime);
  deadzonePress = in.GetButtonDown(n.deadzone);
  helpPress = in.GetButtonDown(n.help);
  menuPress = in.GetButtonDown(n.menu);
  pausePress = in.GetButtonDown(n.pause);
  selectNextPress = in.GetButtonDown(n.next);
  selectPrevPress = in.GetButtonDown(n.previous);
  selectGrenPress = in.GetButtonDown(n.nextGrenade);
  bool* const numbered[] = {&selectWeap1Press, &selectWeap2Press, &selectWeap3Press,
                            &selectWeap4Press, &selectWeap5Press, &selectWeap6Press,
                            &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
  for (int i = 1; i <= 9; ++i) *numbered[i - 1] = in.GetButtonDown(n.weapon[i]);
  selectWeap0Press = in.GetButtonDown(n.weapon[0]);
  Publish();
}

// Copies the full set on each call, so a handler need only change its own field first. Look values
// and weapon selection are not passed on here.
void InputControl::Publish() {
  FPSPlayer* player = FPSPlayerComponent.Get();
  if (!player) return;
  FpsInput& out = player->input;
  out.moveX = moveX;
  out.moveY = moveY;
  out.fireHold = fireHold;
  out.reloadPress = reloadPress;
  out.zoomHold = zoomHold;
  out.jumpPress = jumpPress;
  out.crouchHold = crouchHold;
  out.proneHold = proneHold;
  out.sprintHold = sprintHold;
  out.useHold = useHold;
  out.grenadeHold = grenadeHold;
}

void InputControl::Fire(bool f) {
  fireHold = f;
  Publish();
}

void InputControl::Zoom(bool z) {
  zoomHold = z;
  Publish();
}

// reloadPress holds until a call with false, as Frame does not touch it; the same goes for
// jumpPress.
void InputControl::Reload(bool r) {
  reloadPress = r;
  Publish();
}

// Needs no Publish, since mouseWheel is not among the values that copies. The zoom slider is
// hidden whatever g is, and a missing HUD is skipped.
void InputControl::GunChange(float g) {
  if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->ZoomSliderActive(false);
  mouseWheel = g;
}

// Ignores its argument, so the sprintHold set in FirstFrame stands.
void InputControl::Sprint(bool /*s*/) {}

void InputControl::Crouch(bool s) {
  crouchHold = s;
  Publish();
}

void InputControl::RocketFire() {
  RocketLauncher* launcher = weapon.Get();
  // The launcher is checked before a rocket is spent, and the count, shared through Constants,
  // cannot drop below 0 here: at 1 a rocket flies and leaves 0, at 0 the call returns.
  if (!launcher || Constants::rocketfire <= 0) return;
  Constants::rocketfire -= 1;
  launcher->LaunchRocket();
}

void InputControl::Throw_Granade(bool granadeValue) {
  grenadeHold = granadeValue;
  GetEngine().GetLog().Info(std::string("InputControl: Throw_Granade ") + (granadeValue ? "true" : "false"));
  Publish();
}

void InputControl::PickObject(bool pick) {
  useHold = pick;
  Publish();
}

void InputControl::Jump(bool s) {
  jumpPress = s;
  Publish();
}

void InputControl::Reflect(TypeBuilder<InputControl>& b) {
  using C = InputControl;
  b.Field("FPSPlayerComponent", &C::FPSPlayerComponent)
      .Field("fireHold", &C::fireHold)
      .Field("firePress", &C::firePress)
      .Field("reloadPress", &C::reloadPress)
      .Field("fireModePress", &C::fireModePress)
      .Field("jumpHold", &C::jumpHold)
      .Field("jumpPress", &C::jumpPress)
      .Field("crouchHold", &C::crouchHold)
      .Field("proneHold", &C::proneHold)
      .Field("sprintHold", &C::sprintHold)
      .Field("zoomHold", &C::zoomHold)
      .Field("zoomPress", &C::zoomPress)
      .Field("leanLeftHold", &C::leanLeftHold)
      .Field("leanRightHold", &C::leanRightHold)
      .Field("useHold", &C::useHold)
      .Field("usePress", &C::usePress)
      .Field("usePressUp", &C::usePressUp)
      .Field("toggleCameraHold", &C::toggleCameraHold)
      .Field("toggleCameraDown", &C::toggleCameraDown)
      .Field("grenadeHold", &C::grenadeHold)
      .Field("deadzonePress", &C::deadzonePress)
      .Field("meleePress", &C::meleePress)
      .Field("flashlightPress", &C::flashlightPress)
      .Field("holsterPress", &C::holsterPress)
      .Field("dropPress", &C::dropPress)
      .Field("bulletTimePress", &C::bulletTimePress)
      .Field("moveHold", &C::moveHold)
      .Field("movePress", &C::movePress)
      .Field("throwHold", &C::throwHold)
      .Field("helpPress", &C::helpPress)
      .Field("menuPress", &C::menuPress)
      .Field("pausePress", &C::pausePress)
      .Field("selectNextPress", &C::selectNextPress)
      .Field("selectPrevPress", &C::selectPrevPress)
      .Field("selectGrenPress", &C::selectGrenPress)
      .Field("selectWeap1Press", &C::selectWeap1Press)
      .Field("selectWeap2Press", &C::selectWeap2Press)
      .Field("selectWeap3Press", &C::selectWeap3Press)
      .Field("selectWeap4Press", &C::selectWeap4Press)
      .Field("selectWeap5Press", &C::selectWeap5Press)
      .Field("selectWeap6Press", &C::selectWeap6Press)
      .Field("selectWeap7Press", &C::selectWeap7Press)
      .Field("selectWeap8Press", &C::selectWeap8Press)
      .Field("selectWeap9Press", &C::selectWeap9Press)
      .Field("selectWeap0Press", &C::selectWeap0Press)
      .Field("mouseWheel", &C::mouseWheel)
      .Field("leftHold", &C::leftHold)
      .Field("rightHold", &C::rightHold)
      .Field("forwardHold", &C::forwardHold)
      .Field("backHold", &C::backHold)
      .Field("moveXButton", &C::moveXButton)
      .Field("moveYButton", &C::moveYButton)
      .Field("deadzone", &C::deadzone)
      .Field("moveInput", &C::moveInput)
      .Field("lookInput", &C::lookInput)
      .Field("moveX", &C::moveX)
      .Field("moveY", &C::moveY)
      .Field("lookX", &C::lookX)
      .Field("lookY", &C::lookY)
      .Field("xboxDpadLeftHold", &C::xboxDpadLeftHold)
      .Field("xboxDpadRightHold", &C::xboxDpadRightHold)
      .Field("xboxDpadUpHold", &C::xboxDpadUpHold)
      .Field("xboxDpadDownHold", &C::xboxDpadDownHold)
      .Field("xboxDpadLeftPress", &C::xboxDpadLeftPress)
      .Field("xboxDpadRightPress", &C::xboxDpadRightPress)
      .Field("xboxDpadUpPress", &C::xboxDpadUpPress)
      .Field("xboxDpadDownPress", &C::xboxDpadDownPress)
      .Field("xbdpLstate", &C::xbdpLstate)
      .Field("xbdpRstate", &C::xbdpRstate)
      .Field("xbdpUstate", &C::xbdpUstate)
      .Field("xbdpDstate", &C::xbdpDstate)
      .Field("weapon", &C::weapon)
      .Op("Fire", &C::Fire)
      .Op("Zoom", &C::Zoom)
      .Op("Reload", &C::Reload)
      .Op("GunChange", &C::GunChange)
      .Op("Sprint", &C::Sprint)
      .Op("Crouch", &C::Crouch)
      .Op("RocketFire", &C::RocketFire)
      .Op("Throw_Granade", &C::Throw_Granade)
      .Op("PickObject", &C::PickObject)
      .Op("Jump", &C::Jump);
}

}  // namespace hedgerow
