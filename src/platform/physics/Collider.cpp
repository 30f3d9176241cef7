/*
 * Joins colliders to the physics world and answers queries on a single collider from a world shape
 * built on demand. WorldShape rebuilds shape and bounds together when the transform version or the
 * edit count differs from the one noted; ShapeEdited raises that count and tells the world.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

void Collider::Activated() { GetEngine().System<PhysicsWorld>().Add(*this); }

void Collider::Deactivated() {
  if (world_) world_->Remove(*this);
}

void Collider::Destroyed() {
  // Exits owed to the colliders this one was touching must go out while it still exists.
  if (PhysicsWorld* world = GetEngine().FindSystem<PhysicsWorld>()) world->FlushExits(this);
}

std::optional<RaycastHit> Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const {
  // Too short a direction cannot be normalised; otherwise its length does not matter, as distances
  // are in world units.
  if (!world_ || glm::length(direction) < 1e-6f) return std::nullopt;
  Vec3 dir = glm::normalize(direction);
  auto hit = WorldShape().Raycast(origin, dir, maxDistance);
  if (!hit) return std::nullopt;
  RaycastHit out;
  out.collider = const_cast<Collider*>(this);
  out.object = &Object();
  out.rigidbody = AttachedRigidbody();
  out.distance = hit->distance;
  out.point = origin + dir * hit->distance;
  out.normal = hit->normal;
  return out;
}

bool Collider::OverlapsSphere(const Vec3& sphereCenter, float radius) const {
  return world_ && WorldShape().OverlapsSphere(sphereCenter, radius);
}

const Shape& Collider::WorldShape() const {
  uint64_t version = Object().TransformVersion();
  if (version != shapeVersion_ || shapeEdits_ != shapeEditsMade_) {
    shape_ = MakeWorldShape();
    bounds_ = shape_.GetBounds();
    shapeEditsMade_ = shapeEdits_;
    shapeVersion_ = version;
  }
  return shape_;
}

void Collider::ShapeEdited() {
  ++shapeEdits_;
  if (world_) world_->ShapeEdited(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The nearest Rigidbody decides: if it is outside the world the answer is null, even with an
  // active one higher up.
  for (const GameObject* o = &Object(); o; o = o->Parent())
    if (Rigidbody* body = o->GetComponent<Rigidbody>()) return body->InWorld() ? body : nullptr;
  return nullptr;
}

}  // namespace hedgerow
