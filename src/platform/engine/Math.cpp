/*
 * Stateless helpers for angles, rotations and stepping, built on glm. QuatFromEuler and
 * EulerFromQuat rely on the same turn order, so a change to one needs the matching change in the
 * other.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace hedgerow {

Quat QuatFromEuler(const Vec3& d) {
  Vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) * glm::angleAxis(r.z, Vec3(0, 0, 1));
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Stops a tiny negative angle from reading as almost 360; -90 still gives 270.
  if (w >= 360.0f - 1e-4f) w = 0.0f;
  return w;
}

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of yaw * pitch * roll: read the rotated axes back.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  Vec3 forward = m[2], up = m[1], right = m[0];
  float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
  float yaw, roll;
  if (std::abs(forward.y) < 0.9999f) {
    yaw = std::atan2(forward.x, forward.z);
    roll = std::atan2(right.y, up.y);
  } else {
    // Looking almost straight up or down, yaw and roll turn about the same axis, so the whole turn
    // goes into yaw.
    yaw = std::atan2(-right.z, right.x);
    roll = 0.0f;
  }
  return Vec3(Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll)));
}

Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of range.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
  if (glm::length(direction) < 1e-6f) return QuatIdentity();
  Vec3 f = glm::normalize(direction);
  Vec3 r = glm::cross(up, f);
  // With up parallel to the direction the cross product vanishes, so Z stands in for up, and X
  // becomes the right axis if that fails too.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

}  // namespace hedgerow
