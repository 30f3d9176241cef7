/*
 * SetDestination checks both ends against NavAreas once and stores the goal; Frame then moves
 * straight towards it without asking the areas again. The distance is recomputed from the object's
 * current position, so moves made by other code are taken into account. Arrival does not clear the
 * path: HasPath stays true until ResetPath.
 */
#include "platform/motion/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/motion/NavAreas.h"

namespace hedgerow {

namespace {
Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

float WrapDegrees(float d) {
  // fmod keeps the sign of its dividend, so negatives are shifted up. The result lies in [-180,
  // 180): 350 becomes -10, and -190 becomes 170.
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}
}  // namespace

void NavAgent::Reflect(TypeBuilder<NavAgent>& b) {
  b.Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("isStopped", &NavAgent::isStopped)
      .Op("ResetPath", &NavAgent::ResetPath);
}

bool NavAgent::IsOnNavArea() const {
  NavAreas* areas = GetEngine().FindSystem<NavAreas>();
  return areas && areas->Contains(Object().Position());
}

bool NavAgent::SetDestination(const Vec3& target) {
  NavAreas* areas = GetEngine().FindSystem<NavAreas>();
  if (!areas || !areas->Contains(target) || !areas->Contains(Object().Position())) return false;
  destination_ = target;
  hasPath_ = true;
  return true;
}

void NavAgent::ResetPath() {
  hasPath_ = false;
  velocity_ = Vec3(0.0f);
}

float NavAgent::RemainingDistance() const {
  if (!hasPath_) return 0.0f;
  return glm::length(Flat(destination_ - Object().Position()));
}

void NavAgent::Frame() {
  // Cleared first, so the early returns below report no movement.
  velocity_ = Vec3(0.0f);
  if (!hasPath_ || isStopped) return;
  double dt = GetTime().deltaTime;
  if (dt <= 0.0) return;
  Vec3 here = Object().Position();
  Vec3 d = Flat(destination_ - here);
  float dist = glm::length(d);
  if (dist <= stoppingDistance || dist < 1e-6f) return;
  Vec3 dir = d / dist;
  // Keeps the step from passing the stopping distance: with speed 3.5, dt 0.1 and 0.2 left, it is
  // 0.2, not 0.35.
  float step = std::min(static_cast<float>(speed * dt), dist - stoppingDistance);
  if (step <= 0.0f) return;
  // Landing exactly on the destination keeps rounding from leaving it a hair short.
  Object().SetPosition(step >= dist ? Vec3(destination_.x, here.y, destination_.z) : here + dir * step);
  velocity_ = dir * static_cast<float>(step / dt);
  TurnTowards(dir, dt);
}

void NavAgent::TurnTowards(const Vec3& direction, double dt) {
  float wanted = glm::degrees(std::atan2(direction.x, direction.z));
  if (angularSpeed <= 0.0f) {
    Object().SetRotation(QuatFromEuler(Vec3(0.0f, wanted, 0.0f)));
    return;
  }
  Vec3 f = Flat(Object().Forward());
  // Facing straight up or down gives no yaw to turn from, so the agent takes the wanted one at
  // once.
  float current = glm::length(f) > 1e-6f ? glm::degrees(std::atan2(f.x, f.z)) : wanted;
  // From 170 to -170 the difference is -340, wrapped to 20, so it turns the short way.
  float delta = WrapDegrees(wanted - current);
  float maxTurn = static_cast<float>(angularSpeed * dt);
  float turn = std::clamp(delta, -maxTurn, maxTurn);
  Object().SetRotation(QuatFromEuler(Vec3(0.0f, current + turn, 0.0f)));
}

}  // namespace hedgerow
