#pragma once
#include <vector>

#include "mission/ShotTarget.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class Animator;
class Collider;
class MinimapMarker;
class NavAgent;
class Rigidbody;

// One zombie of the free zombie mode: walks to the player on the navigation areas, attacks when
// close (the blow itself is DamagePlayer, bound to the attack animation), dies after its health is
// spent, drops its coin and is removed `destroyTime` seconds later. One scene.
class ZombieController : public Component, public ShotTarget {
 public:
  static constexpr int kCoinChild = 2;

  std::vector<Binding> onDamage_Event;  // invoked on every damage call
  Ref<Animator> m_Animator;             // bools "Walk" and "Attack", trigger "Dead"
  Ref<NavAgent> m_Agent;
  float moveSpeed = 0.0f;  // the agent's speed, applied on the first frame
  float attackDistance = 5.0f;
  float damageToPlayer = 50.0f;
  float attackTime = 2.18f;  // length of one attack cycle; scene data
  float health = 500.0f;
  float destroyTime = 4.0f;  // game seconds from death to removal
  bool isAttacking = false;
  Ref<GameObject> target;  // the player, once the HUD is there
  Ref<GameObject> coin;    // child number 2, inactive until death
  bool once = false;       // the death has been handled

  void FirstFrame() override;
  void Frame() override;

  void ApplyDamage(float damage) override;
  // A zombie shot in the head stops where it stands: its controller and its agent.
  void StopAfterHeadShot(GameObject& head) override;
  void DamagePlayer();
  Routine RemoveAfterDeath();

  static void Reflect(TypeBuilder<ZombieController>& b);

 private:
  void SetMotion(bool attacking);

  Ref<MinimapMarker> marker_;
  Ref<Rigidbody> body_;
  Ref<Collider> collider_;
};

}  // namespace hedgerow
