/*
 * Eases the gun's local position each frame towards a target built from the player's and weapon's
 * state. TargetPosition picks the hip or sights position and adds the offsets; Frame covers part
 * of the remaining distance, so a change of state shows as a smooth move.
 */
#include "platform/fps/IronSights.h"

#include <algorithm>
#include <cmath>

#include "platform/fps/CharacterWalker.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/WeaponBehavior.h"

namespace hedgerow {

void IronSights::FirstFrame() {
  if (!player) player = Object().GetComponentInParent<FPSPlayer>();
  if (!player) player = GetEngine().System<Fps>().Player();
}

Vec3 IronSights::TargetPosition() const {
  FPSPlayer* p = player.Get();
  Vec3 target = (p && p->zoomed) ? sightsPosition : hipPosition;
  // Zoom outranks sprinting: the sprint offset is left out while zoomed, whereas the reload drop
  // and `switchMove` below apply in both poses.
  if (p && p->walker && p->walker->sprintActive && !p->zoomed) target += sprintOffset;
  if (reloading) target.y -= reloadDrop;
  target.y += switchMove;
  return target;
}

void IronSights::Frame() {
  GameObject* g = gun.Get();
  if (!g) return;
  const float dt = static_cast<float>(GetTime().deltaTime);
  if (dt <= 0.0f) return;
  // Frame-rate independent easing: the same share of the way per second whatever the frame time.
  const float t = 1.0f - std::exp(-moveSpeed * dt);
  // With moveSpeed 10 and a 0.1 s frame, t is 1 - e^-1, about 0.63; two 0.05 s frames towards the
  // same target end at the same place.
  g->SetLocalPosition(glm::mix(g->LocalPosition(), TargetPosition(), t));
}

void IronSights::Reflect(TypeBuilder<IronSights>& b) {
  b.Field("gun", &IronSights::gun)
      .Field("gunObj", &IronSights::gunObj)
      .Field("weaponBehavior", &IronSights::weaponBehavior)
      .Field("player", &IronSights::player)
      .Field("switchMove", &IronSights::switchMove)
      .Field("reloading", &IronSights::reloading)
      .Field("hipPosition", &IronSights::hipPosition)
      .Field("sightsPosition", &IronSights::sightsPosition)
      .Field("sprintOffset", &IronSights::sprintOffset)
      .Field("reloadDrop", &IronSights::reloadDrop)
      .Field("moveSpeed", &IronSights::moveSpeed);
}

}  // namespace hedgerow
