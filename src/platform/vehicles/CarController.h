#pragma once
#include "platform/vehicles/VehicleController.h"

namespace hedgerow {

// The drivable car: a VehicleController with a car's size and pace. The brake input is what its
// brake lights follow. One scene.
class CarController : public VehicleController {
 public:
  CarController();

  static void Reflect(TypeBuilder<CarController>& b) { b.Base<VehicleController>(); }
};

}  // namespace hedgerow
