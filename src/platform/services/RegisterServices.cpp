#include "platform/services/RegisterServices.h"

#include "platform/engine/Reflection.h"
#include "platform/services/AdSampleScreen.h"
#include "platform/services/ServiceSettings.h"

namespace hedgerow {

void RegisterServicesComponents(Registry& registry) {
  registry.Register<ServiceSettings>("ServiceSettings");
  registry.Register<AdSampleScreen>("AdSampleScreen");
}

}  // namespace hedgerow
