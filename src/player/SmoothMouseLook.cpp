/*
 * Accumulates yaw and pitch in degrees and publishes them as two separate quaternions, with weapon
 * recoil added on top. FirstFrame finds the player and its input record; Frame then applies the
 * look, folds in recoil, clamps, and builds the quaternions, in that order. Outside third person
 * it goes on to apply the on-screen stick to the object's own rotation. Yaw and pitch carry over
 * from frame to frame, so each frame starts from what the last one left.
 */
#include "player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "mission/LevelHandler.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraController.h"
#include "platform/fps/Fps.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "player/InputControl.h"

namespace hedgerow {

namespace {

// The signed shortest turn from one angle to another, in degrees.
float DeltaAngle(float from, float to) {
  // fmod leaves a value between -360 and 360, and one correction brings it within half a turn.
  // From 350 to 10 gives -340, which becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

// Wrapping comes before clamping: 370 becomes 10, but 200 with limits of ±85 becomes 85, not -85.
// min must not exceed max, as std::clamp requires.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

// Scales only the on-screen stick; the input record's deltas are scaled by sensitivityAmt.
void SmoothMouseLook::SetLookSensitivity(float x, float y) {
  XSensitivity = x;
  YSensitivity = y;
}

// The camera controller's player replaces a playerObj set by the scene, which stays as the
// fallback. This has to be settled before InputComponent is looked up on that player.
void SmoothMouseLook::FirstFrame() {
  if (GameObject* camera = GetEngine().System<Fps>().MainCamera())
    if (auto* controller = camera->GetComponent<CameraController>(); controller && controller->playerObj)
      playerObj = controller->playerObj;
  if (GameObject* player = playerObj.Get()) InputComponent = player->GetComponent<InputControl>();
  if (auto* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
  myTransform = &Object();
  if (LevelHandler* level = LevelHandler::instance.Get()) level->ResetPlayer();
  const Vec3 parent = Object().Parent() ? Object().Parent()->EulerAngles() : Vec3(0.0f);
  // Keeps the parent's pitch and yaw but drops its roll; with no parent this is the identity.
  originalRotation = QuatFromEuler(Vec3(parent.x, parent.y, 0.0f));
  // Frame reads sensitivityAmt, so a scene value for it is overwritten here by sensitivity.
  sensitivityAmt = sensitivity;
  m_CharacterTargetRot = Object().Rotation();
}

void SmoothMouseLook::Frame() {
  const Time& time = GetTime();
  if (time.timeScale <= 0.0 || time.smoothDeltaTime <= 0.0) return;
  // Look slows along with the game: a lookX of 1 at sensitivity 4 turns 4 degrees at normal speed
  // and 2 at half speed.
  const float scale = static_cast<float>(time.timeScale);
  const float lookX = InputComponent ? InputComponent->lookX : 0.0f;
  const float lookY = InputComponent ? InputComponent->lookY : 0.0f;

  const float oldX = rotationX;
  horizontalDelta = oldX;
  if (!dzAiming) rotationX += lookX * sensitivityAmt * scale;
  // Recoil joins the look once it would not push it past its limit.
  if (maximumY - lookY * sensitivityAmt * scale < recoilY) {
    // Moving the recoil across and zeroing it leaves the sum of the two unchanged, so the view
    // does not jump at the handover.
    rotationY += recoilY;
    recoilY = 0.0f;
  }
  if (maximumX - lookX * sensitivityAmt * scale < recoilX) {
    rotationX += recoilX;
    recoilX = 0.0f;
  }
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  // The limits shift by the recoil so that the sum stays in range. With recoilY at 5, rotationY
  // stops at 80 and inputY at 85.
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;

  xQuaternion = glm::angleAxis(glm::radians(rotationX + recoilX), Vec3(0.0f, 1.0f, 0.0f));
  // Pitch turns about minus X, in keeping with the negated rotationY in the local angles set
  // below.
  yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), Vec3(-1.0f, 0.0f, 0.0f));
  // Taken after the wrap, so passing from 359 to 361, stored as 1, still counts as a turn of 2
  // degrees.
  horizontalDelta = DeltaAngle(oldX, rotationX);

  if (thirdPerson) return;

  // The on-screen look stick turns this object directly.
  Input& in = GetEngine().System<Input>();
  // Yaw restarts from the object's present angle, while pitch accumulates in rotationY. The
  // quaternions are already built, so they pick up this stick movement in the next frame.
  rotationX = Object().LocalEulerAngles().y + in.GetVirtualAxis("Mouse X") * XSensitivity;
  rotationY += in.GetVirtualAxis("Mouse Y") * YSensitivity;
  Object().SetLocalEulerAngles(Vec3(-rotationY, rotationX, 0.0f));
}

void SmoothMouseLook::Reflect(TypeBuilder<SmoothMouseLook>& b) {
  using C = SmoothMouseLook;
  b.Field("InputComponent", &C::InputComponent)
      .Field("playerObj", &C::playerObj)
      .Field("sensitivity", &C::sensitivity)
      .Field("sensitivityAmt", &C::sensitivityAmt)
      .Field("minimumX", &C::minimumX)
      .Field("maximumX", &C::maximumX)
      .Field("minimumY", &C::minimumY)
      .Field("maximumY", &C::maximumY)
      .Field("rotationX", &C::rotationX)
      .Field("rotationY", &C::rotationY)
      .Field("xQuaternion", &C::xQuaternion)
      .Field("yQuaternion", &C::yQuaternion)
      .Field("inputY", &C::inputY)
      .Field("horizontalDelta", &C::horizontalDelta)
      .Field("smoothSpeed", &C::smoothSpeed)
      .Field("playerMovedTime", &C::playerMovedTime)
      .Field("originalRotation", &C::originalRotation)
      .Field("myTransform", &C::myTransform)
      .Field("recoilX", &C::recoilX)
      .Field("recoilY", &C::recoilY)
      .Field("dzAiming", &C::dzAiming)
      .Field("invertVerticalLook", &C::invertVerticalLook)
      .Field("thirdPerson", &C::thirdPerson)
      .Field("tpIdleCamRotate", &C::tpIdleCamRotate)
      .Field("XSensitivity", &C::XSensitivity)
      .Field("YSensitivity", &C::YSensitivity)
      .Field("clampVerticalRotation", &C::clampVerticalRotation)
      .Field("MinimumX", &C::MinimumX)
      .Field("MaximumX", &C::MaximumX)
      .Field("MinimumY", &C::MinimumY)
      .Field("MaximumY", &C::MaximumY)
      .Field("smooth", &C::smooth)
      .Field("smoothTime", &C::smoothTime)
      .Field("lockCursor", &C::lockCursor)
      .Field("m_CharacterTargetRot", &C::m_CharacterTargetRot)
      .Field("m_CameraTargetRot", &C::m_CameraTargetRot)
      .Field("m_cursorIsLocked", &C::m_cursorIsLocked);
}

}  // namespace hedgerow
