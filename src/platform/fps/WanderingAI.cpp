/*
 * Walks a character between random points around its starting place, with a rest at each. Frame
 * alternates between two phases held in walking_: resting until restUntil_, then walking to what
 * PickDestination chose. A NavAgent does the moving when there is one, else Frame shifts the
 * object itself. Dead ends the cycle, after which Frame returns at once.
 */
#include "platform/fps/WanderingAI.h"

#include <algorithm>
#include <cmath>

#include "platform/fps/Fps.h"
#include "platform/motion/NavAgent.h"
#include "platform/motion/PathMover.h"

namespace hedgerow {

void WanderingAI::FirstFrame() {
  home = Object().Position();
  if (!GetComponent<PathMover>()) PickDestination();
}

void WanderingAI::PickDestination() {
  Random& random = GetEngine().GetRandom();
  const float angle = random.Range(0.0f, glm::two_pi<float>());
  // The square root spreads the points evenly over the disc; without it they would crowd around
  // home. A random value of 0.25 gives half the radius, 4 of the default 8.
  const float distance = wanderRadius * std::sqrt(random.Value());
  destination = home + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * distance;
  destination.y = Object().Position().y;
  if (auto* agent = GetComponent<NavAgent>()) {
    agent->speed = walkSpeed;
    agent->isStopped = false;
    if (!agent->SetDestination(destination)) return;  // off the areas: try another next frame
  }
  walking_ = true;
}

void WanderingAI::Frame() {
  if (dead || GetComponent<PathMover>()) return;  // a path walks itself
  const double now = GetTime().gameTime;
  if (!walking_) {
    if (now >= restUntil_) PickDestination();
    return;
  }
  Vec3 to = destination - Object().Position();
  to.y = 0.0f;
  const float distance = glm::length(to);
  auto* agent = GetComponent<NavAgent>();
  // An agent without a path also counts as arrived, so it rests and picks another point instead of
  // waiting for one it is not heading to.
  if (distance <= arriveDistance || (agent && !agent->HasPath())) {
    walking_ = false;
    restUntil_ = now + restTime;
    return;
  }
  if (agent) return;  // the agent walks
  const float step = std::min(walkSpeed * static_cast<float>(GetTime().deltaTime), distance);
  Object().SetRotation(LookRotation(to));
  Object().SetPosition(Object().Position() + to / distance * step);
}

void WanderingAI::Dead() {
  // Repeated calls end here, so the rules hook runs once per death.
  if (dead) return;
  dead = true;
  walking_ = false;
  if (auto* mover = GetComponent<PathMover>()) mover->Stop();
  if (auto* agent = GetComponent<NavAgent>()) {
    agent->ResetPath();
    agent->isStopped = true;
  }
  GetEngine().System<Fps>().Rules().WanderingDead(*this);
}

void WanderingAI::Reflect(TypeBuilder<WanderingAI>& b) {
  b.Field("walkSpeed", &WanderingAI::walkSpeed)
      .Field("wanderRadius", &WanderingAI::wanderRadius)
      .Field("restTime", &WanderingAI::restTime)
      .Field("arriveDistance", &WanderingAI::arriveDistance)
      .Field("dead", &WanderingAI::dead)
      .Field("home", &WanderingAI::home)
      .Field("destination", &WanderingAI::destination)
      .Op("Dead", &WanderingAI::Dead)
      .State("walking", &WanderingAI::walking_)
      .State("restUntil", &WanderingAI::restUntil_);
}

}  // namespace hedgerow
