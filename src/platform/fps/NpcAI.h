#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class NPCAttack;

// A framework enemy's mind: patrols its points, chases the player it sees (or that hurt it), and
// shoots through its NPCAttack within `attackRange` while it has a clear line. Moves with a
// NavAgent when it has one, else on a CharacterMover (with gravity), else straight. Disabling the
// component stops it. One scene.
class NpcAI : public Component {
 public:
  enum class State { Patrol = 0, Chase = 1, Attack = 2 };

  std::vector<Ref<GameObject>> patrolPoints;
  float walkSpeed = 2.0f;
  float runSpeed = 4.5f;
  float sightRange = 40.0f;
  float attackRange = 20.0f;
  float fieldOfView = 140.0f;  // degrees
  float eyeHeight = 1.5f;
  float turnSpeed = 360.0f;  // degrees per second
  float waypointRadius = 0.5f;
  float gravity = 20.0f;
  Ref<NPCAttack> attack;         // found on this object or its children when empty
  Ref<GameObject> target;        // the scene's player when empty
  Ref<GameObject> targetMarker;  // its on-screen target marker, if any; the game hides it
  State state = State::Patrol;
  bool alerted = false;  // knows where the player is without seeing him
  int patrolIndex = 0;

  // Told of an attack: turns on the player.
  void Alert();
  bool CanSeeTarget() const;
  GameObject* Target() const;

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<NpcAI>& b);

 private:
  void MoveTowards(const Vec3& point, float speed, double dt);
  void Face(const Vec3& point, double dt);
  void Halt();
  float verticalSpeed_ = 0.0f;
};

}  // namespace hedgerow
