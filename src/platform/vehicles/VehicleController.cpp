/*
 * Drives a vehicle one physics step at a time. PhysicsStep reads the controls, takes off speed the
 * body lost to obstacles, applies throttle, brake and rolling resistance, then turns speed and
 * steering into a heading and moves the body or the transform. With a dynamic body, the velocity
 * handed over in one step is compared with what is left of it in the next, so lastForward_,
 * commanded_ and drivenByBody_ have to describe the same step.
 */
#include "platform/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

namespace {

// NaN would pass through std::clamp, so it becomes 0; infinity also gives 0, not the nearer limit.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

// Headings are taken flat: a vehicle that has been tipped still drives along the ground.
Vec3 FlatForward(float headingDegrees) {
  // Heading 0 faces +Z and 90 faces +X, matching the atan2(x, z) in Heading().
  const float r = glm::radians(headingDegrees);
  return Vec3(std::sin(r), 0.0f, std::cos(r));
}

}  // namespace

float VehicleController::ThrottleInput() const { return Clamp(throttle, -1.0f, 1.0f); }
float VehicleController::SteeringInput() const { return Clamp(steering, -1.0f, 1.0f); }
float VehicleController::BrakeInput() const { return Clamp(brake, 0.0f, 1.0f); }

float VehicleController::Heading() const {
  const Vec3 f = Object().Forward();
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;  // pointing straight up or down
  return glm::degrees(std::atan2(f.x, f.z));
}

void VehicleController::Created() {
  if (!vehicleTag.empty() && Object().CompareTag("Untagged")) Object().SetTag(vehicleTag);
}

void VehicleController::Deactivated() {
  Stop();
  // Forgets the last velocity handed over, so a speed set before the next step is not cut by an
  // old comparison.
  drivenByBody_ = false;
}

void VehicleController::ReadControls() {
  Input& input = GetEngine().System<Input>();
  if (!throttleAxis.empty()) throttle = input.GetVirtualAxis(throttleAxis);
  if (!steeringAxis.empty()) steering = input.GetVirtualAxis(steeringAxis);
  if (!brakeButton.empty()) brake = input.GetVirtualButton(brakeButton) ? 1.0f : 0.0f;
}

// What the body kept of the velocity it was handed shows what walls, bodies in the way and its drag
// took from it; the vehicle loses that much speed. Speed set from outside since then is kept.
void VehicleController::TakeBlockedSpeed(Rigidbody& body) {
  if (!drivenByBody_) return;
  const float made = glm::dot(Vec3(body.velocity.x, 0.0f, body.velocity.z), lastForward_);
  // With 10 commanded and 4 left along the old heading, 6 was lost: a speed of 10 becomes 4, and
  // one raised to 15 meanwhile becomes 9. In reverse, -5 commanded and -2 left give a loss of -3,
  // so -5 becomes -2.
  const float lost = commanded_ - made;
  if (commanded_ > 0.0f && lost > 0.0f)
    speed = std::max(0.0f, speed - lost);
  else if (commanded_ < 0.0f && lost < 0.0f)
    speed = std::min(0.0f, speed - lost);
}

void VehicleController::PhysicsStep() {
  ReadControls();
  const float dt = static_cast<float>(GetTime().fixedDeltaTime);
  if (dt <= 0.0f) return;
  Rigidbody* body = GetComponent<Rigidbody>();
  // An inactive body is treated as none, so the transform is moved directly.
  if (body && !body->IsActiveAndEnabled()) body = nullptr;
  const bool dynamic = body && !body->isKinematic;
  if (dynamic) TakeBlockedSpeed(*body);

  const float t = ThrottleInput();
  speed += t * std::max(acceleration, 0.0f) * dt;
  // MoveTowards stops at 0, so hard braking cannot turn forward speed into reverse.
  speed = MoveTowards(speed, 0.0f, BrakeInput() * std::max(brakeDeceleration, 0.0f) * dt);
  if (t == 0.0f) speed = MoveTowards(speed, 0.0f, std::max(rollingResistance, 0.0f) * dt);
  speed = std::clamp(speed, -std::max(maxReverseSpeed, 0.0f), std::max(maxSpeed, 0.0f));

  // Two axles: yaw rate = speed × tan(front wheel angle) / wheelbase.
  const float steer = glm::radians(SteeringInput() * Clamp(maxSteerAngle, 0.0f, 80.0f));
  // At speed 10, 35 degrees of steer and a wheelbase of 2.6 this is 10 × 0.70 / 2.6 = 2.69
  // radians, about 154 degrees, a second. The 80 degree cap keeps tan away from its jump at 90,
  // and a wheelbase near zero gives no turn instead of a huge one.
  const float yawRate = wheelbase > 1e-3f ? glm::degrees(speed * std::tan(steer) / wheelbase) : 0.0f;
  const float heading = Heading() + yawRate * dt;
  // Called once speed is settled for this step, because the bike's override works out its lean
  // from it.
  const Quat attitude = Attitude(heading, yawRate);
  const Vec3 forward = FlatForward(heading);
  const Vec3 travel = forward * speed;
  lastForward_ = forward;

  GameObject& o = Object();
  if (dynamic) {
    // Only the flat part is replaced; the vertical velocity stays with gravity and contacts.
    body->velocity = Vec3(travel.x, body->velocity.y, travel.z);
    body->angularVelocity = Vec3(0.0f);  // the steering turns it, not what it bumps into
    body->MoveRotation(attitude);
    drivenByBody_ = true;
    commanded_ = speed;
  } else if (body) {
    body->MovePosition(o.Position() + travel * dt);
    body->MoveRotation(attitude);
  } else {
    o.SetPosition(o.Position() + travel * dt);
    o.SetRotation(attitude);
  }
}

Quat VehicleController::Attitude(float headingDegrees, float) {
  return QuatFromEuler(Vec3(0.0f, headingDegrees, 0.0f));
}

void VehicleController::Reflect(TypeBuilder<VehicleController>& b) {
  b.Field("vehicleTag", &VehicleController::vehicleTag)
      .Field("throttle", &VehicleController::throttle)
      .Field("steering", &VehicleController::steering)
      .Field("brake", &VehicleController::brake)
      .Field("throttleAxis", &VehicleController::throttleAxis)
      .Field("steeringAxis", &VehicleController::steeringAxis)
      .Field("brakeButton", &VehicleController::brakeButton)
      .Field("maxSpeed", &VehicleController::maxSpeed)
      .Field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
      .Field("acceleration", &VehicleController::acceleration)
      .Field("brakeDeceleration", &VehicleController::brakeDeceleration)
      .Field("rollingResistance", &VehicleController::rollingResistance)
      .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .Field("wheelbase", &VehicleController::wheelbase)
      .Field("speed", &VehicleController::speed)
      .Op("Stop", &VehicleController::Stop)
      .State("lastForward", &VehicleController::lastForward_)
      .State("drivenByBody", &VehicleController::drivenByBody_)
      .State("commanded", &VehicleController::commanded_);
}

}  // namespace hedgerow
