#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace hedgerow {

// Which sides a CharacterMover touched during a Move.
namespace Collided {
enum : uint32_t {
  None = 0,
  Sides = 1u << 0,
  Above = 1u << 1,
  Below = 1u << 2,
};
}

// A character's upright capsule (along world Y whatever the object's rotation) that moves only
// where it fits. Move advances in steps of at most half the radius and after each step pushes the
// capsule out of the solid colliders it sank into and up onto the ground plane, so it slides along
// walls and never passes through them. Colliders of its own object and children, and triggers, do
// not stop it. It is itself a solid collider of the world (ray casts hit it, bodies rest on it, it
// enters trigger volumes); its trigger flag is not used. It has no gravity of its own: the caller
// moves it down. Lives as long as its object (one scene).
class CharacterMover : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) { Set(radius_, radius); }
  float Height() const { return height_; }
  void SetHeight(float height) { Set(height_, height); }
  float skinWidth = 0.08f;  // a gap this small under the capsule still counts as standing

  // Moves by `motion` (world space) as far as it fits; returns the Collided flags.
  uint32_t Move(const Vec3& motion);
  // Whether the last Move ended on the ground plane or on a collider below.
  bool IsGrounded() const { return grounded_; }
  uint32_t LastFlags() const { return flags_; }
  // Distance covered by the last Move over the frame time.
  Vec3 Velocity() const { return velocity_; }

  Shape MakeWorldShape() const override;
  bool IsTrigger() const override { return false; }

  static void Reflect(TypeBuilder<CharacterMover>& b) {
    b.Field("center", &CharacterMover::center_)
        .Field("radius", &CharacterMover::radius_)
        .Field("height", &CharacterMover::height_)
        .Field("skinWidth", &CharacterMover::skinWidth);
  }

 private:
  bool Blocks(const Collider& other, const PhysicsWorld& world) const;
  uint32_t PushOut(PhysicsWorld& world);
  bool Supported(const PhysicsWorld& world);

  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool grounded_ = false;
  std::vector<Collider*> near_;  // kept between moves, so a steady move allocates nothing
  uint32_t flags_ = Collided::None;
  Vec3 velocity_{0.0f};
};

}  // namespace hedgerow
