/*
 * Turns the offset between shooter and player into a signed angle, applies it to the arrow image
 * about its z axis, then shows or hides that image.
 */
#include "mission/hitDirection.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

namespace hedgerow {

void hitDirection::FirstFrame() { instance = this; }

void hitDirection::showHitDirection(GameObject* enemypos, bool t) {
  // With either object missing, the last angle stays and the arrow is still switched by t.
  if (target && enemypos) {
    relativePos = target->Position() - enemypos->Position();
    // Standing on the same spot gives no direction; keep the last one.
    if (glm::length(relativePos) > 1e-6f) rotation = LookRotation(relativePos);
    rot = AngleBetween(rotation, Object().LocalRotation());
    // The angle alone doesn't tell the sides apart: 90 degrees with the offset to the right
    // becomes -90, so z gets +90.
    if (glm::dot(Object().Right(), relativePos) > 0.0f) rot = -rot;
  }
  Image* arrow = direction.Get();
  if (!arrow) return;
  arrow->Object().SetLocalRotation(QuatFromEuler(Vec3(0.0f, 0.0f, -rot)));
  arrow->Object().SetActive(t);
}

void hitDirection::Reflect(TypeBuilder<hitDirection>& b) {
  b.Field("target", &hitDirection::target)
      .Field("direction", &hitDirection::direction)
      .Field("relativePos", &hitDirection::relativePos)
      .Field("rotation", &hitDirection::rotation)
      .Field("rot", &hitDirection::rot);
}

}  // namespace hedgerow
