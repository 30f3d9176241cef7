/*
 * Sets a car's driving figures over the VehicleController defaults when it is constructed.
 */
#include "platform/vehicles/CarController.h"

namespace hedgerow {

CarController::CarController() {
  maxSpeed = 22.0f;
  maxReverseSpeed = 6.0f;
  acceleration = 6.0f;
  brakeDeceleration = 14.0f;
  maxSteerAngle = 35.0f;
  wheelbase = 2.6f;
}

}  // namespace hedgerow
