#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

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
  // change (the transform's version tells the first, the setters the second).
  const Shape& WorldShape() const;
  virtual bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) { Set(isTrigger_, trigger); }
  // Offset of the shape in the object's local space.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center) { Set(center_, center); }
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
    b.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
  }

 protected:
  virtual Shape MakeWorldShape() const = 0;
  // Every shape field and the trigger flag change through here, so that the kept shape and the
  // world's place for a static collider are redone then and never looked for. Content sets the
  // fields directly, before the collider first joins the world.
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ShapeEdited();
  }

  Vec3 center_{0.0f};
  bool isTrigger_ = false;  // a volume that reports overlaps instead of stopping things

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
  uint32_t editSlot_ = 0;  // 1 + its place in the world's list of edited colliders; 0: not listed
  uint32_t shapeEdits_ = 0;
  mutable uint32_t shapeEditsMade_ = 0;  // the edits the kept shape was made after
  mutable uint64_t shapeVersion_ = 0;    // the object's transform version the shape was made at
  mutable Shape shape_;
  mutable Bounds bounds_;

  void ShapeEdited();
};

}  // namespace hedgerow
