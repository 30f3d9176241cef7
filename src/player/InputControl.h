#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"

namespace hedgerow {

class FPSPlayer;
class RocketLauncher;

// The on-foot player's input record: every frame it turns the device's named axes and buttons, the
// on-screen sticks and the pad's direction pad into flags and values; the mission screen's buttons
// set the rest through the handlers. The weapon inventory and the look read the record; the
// framework reads the values it acts on from `FPSPlayer::input`, which this component keeps in
// step. One scene.
class InputControl : public Component {
 public:
  Ref<FPSPlayer> FPSPlayerComponent;
  bool fireHold = false;
  bool firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  bool deadzonePress = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool moveHold = false;
  bool movePress = false;
  bool throwHold = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  float mouseWheel = 0.0f;  // positive: next weapon, negative: previous
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  float moveXButton = 0.0f;
  float moveYButton = 0.0f;
  float deadzone = 0.15f;  // radial, for both sticks
  Vec2 moveInput{0.0f};
  Vec2 lookInput{0.0f};
  float moveX = 0.0f;
  float moveY = 0.0f;
  float lookX = 0.0f;
  float lookY = 0.0f;
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
  bool xbdpLstate = false;  // edge memories of the pad directions
  bool xbdpRstate = false;
  bool xbdpUstate = false;
  bool xbdpDstate = false;
  Ref<RocketLauncher> weapon;

  // The dead zone of one stick: zero inside `zone`, rescaled to 0 .. 1 outside it.
  static Vec2 ApplyDeadzone(const Vec2& stick, float zone);
  // Small deflections turn slowly, large ones quickly, whatever the frame rate.
  float AccelerateInput(float input) const;

  // Mission screen handlers: true on press, false on release.
  void Fire(bool f);
  void Zoom(bool z);
  void Reload(bool r);
  void GunChange(float g);
  void Sprint(bool s);
  void Crouch(bool s);
  void RocketFire();
  void Throw_Granade(bool granadeValue);
  void PickObject(bool pick);
  void Jump(bool s);

  void Created() override;
  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<InputControl>& b);

 private:
  // The values the framework acts on, copied into the player's framework input.
  void Publish();
  void ReadPad(float axis, bool& lowHold, bool& highHold, bool& lowPress, bool& highPress, bool& lowState,
               bool& highState);

  // The names polled every frame, looked up on the first.
  struct Names {
    Input::ButtonHandle left, right, forward, back, fireMode, leanLeft, leanRight, melee, holster, drop, bulletTime,
        deadzone, help, menu, pause, next, previous, nextGrenade, weapon[10];
    Input::AxisHandle mouseX, mouseY, dpadX, dpadY;
    Input::VirtualAxisHandle horizontal, vertical, lookX, lookY;
    Input::VirtualButtonHandle grenade;
  };
  std::unique_ptr<Names> names_;
};

}  // namespace hedgerow
