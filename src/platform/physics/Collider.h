#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/engine/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"

namespace hedgerow {

class CharacterMover;
class PhysicsWorld;
class Rigidbody;

// Base of the collider components. A collider takes part in the physics world while it is active
// and enabled (it joins when activated, leaves when deactivated, disabled or destroyed). Its tag and
// layer are its object's; its world shape follows the object's world transform, scale included.
// Lives as long as its object (one scene).
class Collider : public Component {
 public:
  // Join and leave the world; a subclass that overrides them calls these too.
  void Activated() override;
  void Deactivated() override;
  void Destroyed() override;

  // The shape in world space, kept until the object's world transform or the shape's own fields
  // change (the transform's version tells the first, the fields are compared).
  const Shape& WorldShape() const;
  virtual bool IsTrigger() const { return isTrigger; }
  const Bounds& WorldBounds() const {
    WorldShape();
    return bounds_;
  }
  // A ray against this collider alone (layers and the trigger flag do not matter); nothing while
  // the collider is outside the world.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const;
  bool OverlapsSphere(const Vec3& sphereCenter, float radius) const;
  Vec3 ClosestPoint(const Vec3& point) const { return WorldShape().ClosestPoint(point); }

  // The body this collider moves with: the nearest Rigidbody on its object or above, if that body
  // is active and enabled.
  Rigidbody* AttachedRigidbody() const;
  bool InWorld() const { return world_ != nullptr; }

  static void Reflect(TypeBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
  }

 protected:
  // What a subclass makes its world shape from besides the transform.
  struct ShapeInputs {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
    bool operator==(const ShapeInputs&) const = default;
  };
  virtual ShapeInputs Inputs() const = 0;
  virtual Shape MakeWorldShape() const = 0;
  // The bytes from `center` up to `end`, which a subclass puts just past its last shape field:
  // all that Inputs() and IsTrigger() read of a static collider lies there, so the world compares
  // those bytes with a copy every step rather than ask for them (see PhysicsWorld::WatchStatics).
  virtual std::span<const std::byte> ShapeBytes() const = 0;
  std::span<const std::byte> BytesUpTo(const void* end) const {
    auto* from = reinterpret_cast<const std::byte*>(&center);
    return {from, static_cast<size_t>(static_cast<const std::byte*>(end) - from)};
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  uint64_t id_ = 0;      // order of joining the world; 0 outside it
  size_t slot_ = 0;      // its place in the world's list
  uint32_t paired_ = 0;  // how many of the world's pairs it is in
  // What this collider moves with, as the world last worked it out; good while neither the
  // engine's structure nor the world's bodies have changed since.
  Rigidbody* attachBody_ = nullptr;
  CharacterMover* attachMover_ = nullptr;
  GameObject* attachObject_ = nullptr;
  uint64_t attachStructure_ = 0;
  uint64_t attachMembers_ = 0;
  bool looseBin_ = false;  // its root has moved: the world follows it loosely (PhysicsWorld::Entry)
  mutable Shape shape_;
  mutable Bounds bounds_;
  mutable ShapeInputs shapeInputs_;
  mutable uint64_t shapeVersion_ = 0;  // the object's transform version the shape was made at

 public:
  // Last, so that a subclass's shape fields follow them in memory (see ShapeBytes).
  Vec3 center{0.0f};       // offset of the shape in the object's local space
  bool isTrigger = false;  // a volume that reports overlaps instead of stopping things
};

}  // namespace hedgerow
