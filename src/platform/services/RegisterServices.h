#pragma once

namespace hedgerow {

class Registry;

// Makes the service settings component known to scene files.
void RegisterServicesComponents(Registry& registry);

}  // namespace hedgerow
