#pragma once
#include "platform/vehicles/VehicleController.h"

namespace hedgerow {

// The motorbike: a short, quick VehicleController that leans into its turns, up to `maxLean`
// degrees, as far as the turn asks of it (the lean that balances the turn at its speed). One scene.
class BikeController : public VehicleController {
 public:
  float maxLean = 35.0f;  // degrees

  BikeController();

  // Degrees of roll the bike shows now; positive leans to the right.
  float Lean() const { return lean_; }

  static void Reflect(TypeBuilder<BikeController>& b) {
    b.Base<VehicleController>().Field("maxLean", &BikeController::maxLean);
  }

 protected:
  Quat Attitude(float headingDegrees, float yawRateDegrees) override;

 private:
  float lean_ = 0.0f;
};

}  // namespace hedgerow
