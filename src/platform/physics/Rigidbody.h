#pragma once
#include <optional>

#include "platform/engine/Component.h"

namespace hedgerow {

class PhysicsWorld;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  Force,           // mass-scaled, spread over the next physics step
  Acceleration,    // not mass-scaled, spread over the next physics step
  Impulse,         // mass-scaled, applied at once
  VelocityChange,  // not mass-scaled, applied at once
};

// A body moved by the physics world in its fixed steps (semi-implicit Euler: velocity first, then
// position). It carries the colliders of its object and of the children that have no body of their
// own. A non-kinematic body is pushed out of the solid colliders it sinks into (losing the part of
// its velocity that points into them) and stops on the ground plane; there is no friction,
// bounce or stacking solver. A kinematic body ignores forces, gravity and contacts and moves only
// where it is put (MovePosition or the transform). Lives as long as its object (one scene).
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;  // per second: velocity shrinks by drag × dt each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};  // radians per second, world axes

  void Activated() override;
  void Deactivated() override;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point also turns the body about its position.
  void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
  // A push away from `position` that fades linearly to nothing at `radius` (radius 0: no fading).
  // The explosion acts as if `upwardsModifier` lower, which lifts what it throws.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Puts the body there at the next physics step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // Inertia of a solid sphere of the body's size (half the largest extent of its colliders).
  float Inertia() const;
  // How fast the body really moved over the last physics step (kinematic ones included).
  Vec3 MeasuredVelocity() const { return measuredVelocity_; }
  bool InWorld() const { return world_ != nullptr; }

  static void Reflect(TypeBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity);
  }

 private:
  friend class PhysicsWorld;
  float SafeMass() const { return mass > 1e-4f ? mass : 1e-4f; }

  PhysicsWorld* world_ = nullptr;
  size_t stepIndex_ = 0;     // place in the world's list during a step
  Vec3 force_{0.0f};         // accumulated until the next step, as an acceleration
  Vec3 angularForce_{0.0f};  // likewise, as an angular acceleration
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  Vec3 stepVelocity_{0.0f};  // velocity before this step's contacts, for contact events
  Vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  Vec3 measuredVelocity_{0.0f};
};

}  // namespace hedgerow
