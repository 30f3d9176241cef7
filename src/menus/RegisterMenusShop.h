#pragma once

namespace hedgerow {

class Registry;

// Makes the gun screen, its carousel guns and the armour and grenade panels known to scene files,
// and fills the mission's Give_1_Grenade peer slot with GrenadePanel_ViewPresenter::GiveRewardedGrenade.
void RegisterShopComponents(Registry& registry);

}  // namespace hedgerow
