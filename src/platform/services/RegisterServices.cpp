/*
 * Registers the ServiceSettings component type under the name that scene files use for it.
 */
#include "platform/services/RegisterServices.h"

#include "platform/engine/Reflection.h"
#include "platform/services/ServiceSettings.h"

namespace hedgerow {

void RegisterServicesComponents(Registry& registry) { registry.Register<ServiceSettings>("ServiceSettings"); }

}  // namespace hedgerow
