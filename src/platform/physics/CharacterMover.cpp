/*
 * Moves an upright capsule by small steps and resolves overlaps after each. Move shifts the
 * object, PushOut corrects its position against the ground plane and the colliders Blocks accepts,
 * and Supported probes just below when no step touched a floor. PushOut and Supported share near_
 * as scratch, so its contents last only until the next search.
 */
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace hedgerow {

namespace {
constexpr int kMaxSteps = 256;  // a longer move takes bigger steps rather than stalling the frame
constexpr int kPushPasses = 4;  // corners need a pass per wall
constexpr float kMinPush = 1e-5f;
constexpr float kFloorNormalY = 0.5f;  // steeper than 60 degrees counts as a wall

uint32_t Side(const Vec3& normal) {
  if (normal.y > kFloorNormalY) return Collided::Below;
  if (normal.y < -kFloorNormalY) return Collided::Above;
  return Collided::Sides;
}
}  // namespace

Shape CharacterMover::MakeWorldShape() const {
  const GameObject& o = Object();
  Vec3 s = glm::abs(o.LossyScale());
  float r = radius_ * std::max(s.x, s.z);
  // Half the core segment: radius 0.5 and height 2 at scale 1 give 0.5, and a height below the
  // diameter gives 0, a sphere.
  float halfCore = std::max(height_ * s.y, 2.0f * r) * 0.5f - r;
  Vec3 c = o.TransformPoint(center_);
  return Shape::Capsule(c - Vec3(0.0f, halfCore, 0.0f), c + Vec3(0.0f, halfCore, 0.0f), r);
}

bool CharacterMover::Blocks(const Collider& other, const PhysicsWorld& world) const {
  if (&other == this || other.IsTrigger()) return false;
  const GameObject& o = other.Object();
  if (&o == &Object() || o.IsChildOf(&Object())) return false;
  return world.CanCollide(*this, other);
}

uint32_t CharacterMover::PushOut(PhysicsWorld& world) {
  uint32_t flags = Collided::None;
  GameObject& o = Object();
  for (int pass = 0; pass < kPushPasses; ++pass) {
    Shape shape = WorldShape();
    Vec3 push(0.0f);
    world.CollidersIn(shape.GetBounds(), TriggerQuery::Ignore, near_);
    for (Collider* other : near_) {
      if (!Blocks(*other, world)) continue;
      auto pen = Shape::Penetrate(shape, other->WorldShape());
      if (!pen || pen->depth <= kMinPush) continue;
      push += pen->normal * pen->depth;
      // Shift the tested shape too, so that two overlapping floors do not both add their full
      // depth.
      shape = shape.Translated(pen->normal * pen->depth);
      flags |= Side(pen->normal);
    }
    if (world.groundPlane) {
      float below = world.groundHeight - shape.GetBounds().min.y;
      if (below > kMinPush) {
        push.y += below;
        flags |= Collided::Below;
      }
    }
    // No push means it fits; otherwise the next pass checks the corrected place, up to
    // kPushPasses.
    if (push == Vec3(0.0f)) break;
    o.SetPosition(o.Position() + push);
  }
  return flags;
}

bool CharacterMover::Supported(const PhysicsWorld& world) {
  Shape probe = WorldShape().Translated(Vec3(0.0f, -skinWidth, 0.0f));
  if (world.groundPlane && probe.GetBounds().min.y <= world.groundHeight + kMinPush) return true;
  world.CollidersIn(probe.GetBounds(), TriggerQuery::Ignore, near_);
  for (Collider* other : near_) {
    if (!Blocks(*other, world)) continue;
    auto pen = Shape::Penetrate(probe, other->WorldShape());
    // Only a push upwards counts, so a wall beside the probe does not hold the character up.
    if (pen && pen->depth > kMinPush && pen->normal.y > kFloorNormalY) return true;
  }
  return false;
}

uint32_t CharacterMover::Move(const Vec3& motion) {
  PhysicsWorld* world = GetEngine().FindSystem<PhysicsWorld>();
  // Outside the world the object stays put and the last Move's results are kept.
  if (!InWorld() || !world) return Collided::None;
  GameObject& o = Object();
  Vec3 start = o.Position();
  float stepLength = std::max(WorldShape().radius * 0.5f, 1e-3f);
  // Radius 0.5 makes steps of 0.25, so a motion of 1 takes four. Zero motion still takes one, so
  // overlaps are resolved even when standing still.
  int steps = std::clamp(static_cast<int>(std::ceil(glm::length(motion) / stepLength)), 1, kMaxSteps);
  Vec3 step = motion / static_cast<float>(steps);
  uint32_t flags = Collided::None;
  for (int i = 0; i < steps; ++i) {
    o.SetPosition(o.Position() + step);
    flags |= PushOut(*world);
  }
  flags_ = flags;
  grounded_ = (flags & Collided::Below) != 0 || Supported(*world);
  double dt = GetTime().deltaTime;
  // Measured from the final position, so pushes count; zero when the frame has no game time.
  velocity_ = dt > 0.0 ? (o.Position() - start) / static_cast<float>(dt) : Vec3(0.0f);
  return flags;
}

}  // namespace hedgerow
