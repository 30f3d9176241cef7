#pragma once

namespace hedgerow {

class Registry;

// Makes the gun screen, its carousel guns and the armour and grenade panels known to scene files.
void RegisterShopComponents(Registry& registry);

}  // namespace hedgerow
