#include "platform/vehicles/BikeController.h"

#include <algorithm>
#include <cmath>

namespace hedgerow {

namespace {
constexpr float kGravity = 9.81f;
}

BikeController::BikeController() {
  maxSpeed = 25.0f;
  maxReverseSpeed = 2.0f;
  acceleration = 8.0f;
  brakeDeceleration = 12.0f;
  maxSteerAngle = 30.0f;
  wheelbase = 1.4f;
}

// The lean that balances a turn: tan(lean) = speed × yaw rate / g. Right turns lean right.
Quat BikeController::Attitude(float headingDegrees, float yawRateDegrees) {
  const float balance = glm::degrees(std::atan(speed * glm::radians(yawRateDegrees) / kGravity));
  const float limit = std::clamp(maxLean, 0.0f, 80.0f);
  lean_ = std::clamp(balance, -limit, limit);
  return QuatFromEuler(Vec3(0.0f, headingDegrees, -lean_));
}

}  // namespace hedgerow
