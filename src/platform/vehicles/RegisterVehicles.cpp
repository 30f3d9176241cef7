/*
 * Registers the launcher, rocket, car and bike under the names scene files use. VehicleController
 * itself is not registered here, only the two classes built on it.
 */
#include "platform/vehicles/RegisterVehicles.h"

#include "platform/engine/Reflection.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/Rocket.h"
#include "platform/vehicles/RocketLauncher.h"

namespace hedgerow {

void RegisterVehiclesComponents(Registry& registry) {
  registry.Register<RocketLauncher>("RocketLauncher");
  registry.Register<Rocket>("Rocket");
  registry.Register<CarController>("CarController");
  registry.Register<BikeController>("BikeController");
}

}  // namespace hedgerow
