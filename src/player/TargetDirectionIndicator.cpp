/*
 * Works out the distance and a signed turn from two world positions, then writes them to a text
 * and to the arrow's rotation about Z.
 */
#include "player/TargetDirectionIndicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hedgerow {

// The latest indicator to start takes over the shared reference.
void TargetDirectionIndicator::FirstFrame() { instance = this; }

void TargetDirectionIndicator::PhysicsStep() {
  if (!targetpos || !player) return;
  const Vec3 from = player->Position();
  const Vec3 to = targetpos->Position();
  distance = glm::length(from - to);
  dist = static_cast<int>(distance);  // whole metres, towards zero
  if (distancText) distancText->text = std::to_string(dist) + "m";

  // Points from the target to the player, so the look rotation built from it faces away from the
  // target.
  relativePos = from - to;
  // Standing on the target gives no direction; keep the last one.
  if (glm::length(relativePos) > 1e-6f) rotation = LookRotation(relativePos);
  rot = AngleBetween(rotation, Object().LocalRotation());
  // The side comes from this object's right axis: a turn of 30 becomes -30 when the player lies to
  // the right of the target, and the arrow is set to -130.
  if (glm::dot(Object().Right(), relativePos) > 0.0f) rot = -rot;
  if (direction) direction->Object().SetLocalRotation(QuatFromEuler(Vec3(0.0f, 0.0f, rot - kArrowOffset)));
}

void TargetDirectionIndicator::Reflect(TypeBuilder<TargetDirectionIndicator>& b) {
  using T = TargetDirectionIndicator;
  b.Field("targetpos", &T::targetpos)
      .Field("player", &T::player)
      .Field("direction", &T::direction)
      .Field("distancText", &T::distancText)
      .Field("distance", &T::distance)
      .Field("dist", &T::dist)
      .Field("rotation", &T::rotation)
      .Field("relativePos", &T::relativePos)
      .Field("rot", &T::rot);
}

}  // namespace hedgerow
