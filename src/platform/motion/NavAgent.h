#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// Walks its object over the NavAreas towards a destination, on the ground plane (its height is kept),
// in a straight line at `speed` units per second of game time, turning to face where it goes at
// `angularSpeed` degrees per second (0: at once). It halts `stoppingDistance` short of the
// destination and keeps the destination, so it moves on again if either changes. It does not plan
// round gaps between areas: a destination is accepted when both ends lie on some area.
class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  bool isStopped = false;  // holds the agent where it is without forgetting its destination

  static void Reflect(TypeBuilder<NavAgent>& b);

  void Frame() override;

  // False, changing nothing, when the destination or the agent itself is off every area.
  // Does not clear isStopped.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  bool HasPath() const { return hasPath_; }
  const Vec3& Destination() const { return destination_; }
  bool IsOnNavArea() const;
  // Ground distance left to the destination; 0 without one.
  float RemainingDistance() const;
  // Units per second moved in the last frame.
  const Vec3& Velocity() const { return velocity_; }

 private:
  void TurnTowards(const Vec3& direction, double dt);

  bool hasPath_ = false;
  Vec3 destination_{0.0f};
  Vec3 velocity_{0.0f};
};

}  // namespace hedgerow
