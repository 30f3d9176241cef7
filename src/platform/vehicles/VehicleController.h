#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

class Rigidbody;

// A wheeled vehicle driven over the ground plane by three inputs: throttle (-1 reverse .. 1 full),
// steering (-1 left .. 1 right) and brake (0 .. 1). Each physics step the throttle changes the speed
// along the heading, the brake and rolling resistance take speed away, and the steering turns the
// heading as a two-axle vehicle of `wheelbase` does: the faster it goes, the quicker it turns, and
// it turns the other way in reverse. It never turns standing still.
//
// It moves its non-kinematic Rigidbody by velocity (so walls stop it and gravity keeps it down, and
// what stops it takes its speed), a kinematic one by MovePosition, and with no body its transform.
// Position and heading are read from the transform every step, so setting the transform moves it.
// The inputs come from code, or each step from the on-screen controls named in `throttleAxis`,
// `steeringAxis` and `brakeButton` when those are set. A vehicle that is switched off stands still
// when it comes back. Lives as long as its object (one scene).
class VehicleController : public Component {
 public:
  // The tag the game's zones know a ridden vehicle by; given to an untagged object when created.
  std::string vehicleTag = "Bike";

  float throttle = 0.0f;
  float steering = 0.0f;
  float brake = 0.0f;
  std::string throttleAxis;  // on-screen axis names; empty: set by code
  std::string steeringAxis;
  std::string brakeButton;  // held: full brake

  float maxSpeed = 20.0f;           // metres per second, forwards
  float maxReverseSpeed = 5.0f;     // metres per second, backwards
  float acceleration = 6.0f;        // metres per second², at full throttle
  float brakeDeceleration = 15.0f;  // metres per second², at full brake
  float rollingResistance = 1.5f;   // metres per second², while coasting
  float maxSteerAngle = 35.0f;      // degrees of the front wheels at full steering
  float wheelbase = 2.6f;           // metres between the axles

  float speed = 0.0f;  // metres per second along the heading; negative in reverse

  float ThrottleInput() const;
  float SteeringInput() const;
  float BrakeInput() const;
  // Degrees of yaw about world up.
  float Heading() const;
  void Stop() { speed = 0.0f; }

  void Created() override;
  void Deactivated() override;
  void PhysicsStep() override;

  static void Reflect(TypeBuilder<VehicleController>& b);

 protected:
  // The rotation for a heading; a bike adds its lean.
  virtual Quat Attitude(float headingDegrees, float yawRateDegrees);

 private:
  void ReadControls();
  void TakeBlockedSpeed(Rigidbody& body);

  Vec3 lastForward_{0.0f, 0.0f, 1.0f};
  bool drivenByBody_ = false;  // the last step handed a velocity to the body
  float commanded_ = 0.0f;     // the speed it was handed
};

}  // namespace hedgerow
