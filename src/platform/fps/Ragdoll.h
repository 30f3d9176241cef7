#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// The root of a ragdoll template: the rigid bodies under it fall loose. Push throws them all
// (bodies without a component of their own are found in the subtree). One scene.
class Ragdoll : public Component {
 public:
  float removeAfter = 0.0f;  // seconds of game time; 0: stays

  // An impulse on every body, split by the bodies' share of the total mass.
  void Push(const Vec3& impulse);
  // The same for any object tree.
  static void PushAll(GameObject& root, const Vec3& impulse);
  int BodyCount() const;

  void FirstFrame() override;

  static void Reflect(TypeBuilder<Ragdoll>& b);
};

}  // namespace hedgerow
