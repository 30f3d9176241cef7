/*
 * Registers the shop's component types under their scene-file strings. The template argument picks
 * the type and the string is what scenes must match, so the two may differ.
 */
#include "menus/RegisterMenusShop.h"

#include "menus/ArmorPanel_ViewPresenter.h"
#include "menus/GrenadePanel_ViewPresenter.h"
#include "menus/GunSelection_ViewPresenter.h"
#include "menus/Menu_Gun.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterShopComponents(Registry& registry) {
  registry.Register<Menu_Gun>("Menu_Gun");
  registry.Register<GunSelection_ViewPresenter>("GunSelection_ViewPresenter");
  registry.Register<ArmorPanel_ViewPresenter>("ArmorPanel_ViewPresenter");
  registry.Register<GrenadePanel_ViewPresenter>("GrenadePanel_ViewPresenter");
}

}  // namespace hedgerow
