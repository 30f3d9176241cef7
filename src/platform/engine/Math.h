#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hedgerow {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// Y is up and +Z is forward. Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);  // each angle in [0, 360)
Quat QuatIdentity();
// The rotation whose forward axis points along `direction`, keeping `up` as near up as it can.
Quat LookRotation(const Vec3& direction, const Vec3& up = Vec3(0, 1, 0));
// Degrees between two rotations, whichever way round the shorter turn goes.
float AngleBetween(const Quat& a, const Quat& b);
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

}  // namespace hedgerow
