/*
 * Places the camera at the player's eye and eases its field of view, after the frame's updates so
 * that it uses where the player ended up. The rotation is read but not written here. Without a
 * player the position stays put and the view eases to defaultFov.
 */
#include "platform/fps/CameraController.h"

#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/WeaponBehavior.h"

namespace hedgerow {

FPSPlayer* CameraController::Player() const {
  if (!playerObj) return nullptr;
  return playerObj->GetComponent<FPSPlayer>();
}

void CameraController::FirstFrame() {
  if (!playerObj)
    if (FPSPlayer* p = GetEngine().System<Fps>().Player()) playerObj = &p->Object();
  fieldOfView = defaultFov;
}

void CameraController::AfterFrame() {
  GameObject* player = playerObj.Get();
  // A camera under the player is already carried along by it, and setting its position would undo
  // its own placement.
  if (player && followPlayer && !Object().IsChildOf(player)) {
    Vec3 eye = player->Position() + eyeOffset;
    if (thirdPerson) eye += Object().Rotation() * thirdPersonOffset;
    Object().SetPosition(eye);
  }
  float target = defaultFov;
  FPSPlayer* p = Player();
  WeaponBehavior* weapon = gun ? gun.Get() : (p ? p->currentWeapon.Get() : nullptr);
  if (p && p->zoomed && weapon) target = weapon->zoomFOV;
  // From 60 to 30 at 120 degrees a second takes 0.25 s of scaled time, so a time scale of 0 holds
  // the zoom.
  fieldOfView = MoveTowards(fieldOfView, target, zoomSpeed * static_cast<float>(GetTime().deltaTime));
}

void CameraController::Reflect(TypeBuilder<CameraController>& b) {
  b.Field("playerObj", &CameraController::playerObj)
      .Field("gun", &CameraController::gun)
      .Field("thirdPerson", &CameraController::thirdPerson)
      .Field("followPlayer", &CameraController::followPlayer)
      .Field("eyeOffset", &CameraController::eyeOffset)
      .Field("thirdPersonOffset", &CameraController::thirdPersonOffset)
      .Field("defaultFov", &CameraController::defaultFov)
      .Field("fieldOfView", &CameraController::fieldOfView)
      .Field("zoomSpeed", &CameraController::zoomSpeed);
}

}  // namespace hedgerow
