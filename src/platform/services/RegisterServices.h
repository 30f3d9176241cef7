#pragma once

namespace hedgerow {

class Registry;

// Makes the service settings component and the ad test screen known to scene files.
void RegisterServicesComponents(Registry& registry);

}  // namespace hedgerow
