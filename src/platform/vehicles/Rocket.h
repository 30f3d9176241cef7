#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Explosive;

// A flying rocket: each physics step it moves `speed` × step along its direction, casting a ray
// over the way it travels, and explodes (through the Explosive on its object) at the first solid
// thing it meets that is not its launcher's; also when something enters its trigger or touches it,
// and at the end of `lifetime`. Moves its kinematic body when it has one. One scene.
class Rocket : public Component {
 public:
  float speed = 40.0f;
  float lifetime = 8.0f;
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Ref<GameObject> ignoreRoot;  // the launcher's side
  float travelled = 0.0f;
  bool hit = false;

  // Sets off, facing `dir`.
  void Launch(const Vec3& dir, float launchSpeed, GameObject* launcherRoot, GameObject* attacker, bool fromPlayer);
  void Detonate();

  void FirstFrame() override;
  void PhysicsStep() override;
  void TriggerEnter(Collider& other) override;
  void ContactEnter(const Contact& contact) override;

  static void Reflect(TypeBuilder<Rocket>& b);

 private:
  bool Ignored(const Collider& other) const;
  double launchedAt_ = 0.0;
  bool launched_ = false;
};

}  // namespace hedgerow
