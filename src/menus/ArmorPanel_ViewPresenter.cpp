/*
 * Shows and sells armour levels on top of the DataManager, which holds the coins, the level and
 * the on/off flag. Activation copies level and flag into the panel, and the button handlers work
 * from these copies and write changes back, so the copies must be loaded before a button is used.
 */
#include "menus/ArmorPanel_ViewPresenter.h"

#include "core/DataManager.h"
#include "menus/ShopLinks.h"
#include "menus/ShopUi.h"

namespace hedgerow {

void ArmorPanel_ViewPresenter::ShowPrice(int level) {
  ShopUi::SetText(text_armorPrice, kPricePrefix + std::to_string(armorPrice * level));
}

void ArmorPanel_ViewPresenter::ShowFullyUpgraded() {
  ShopUi::SetUsable(btn_upgradeArmor, false);
  ShopUi::SetText(text_armorPrice, kFullyUpgraded);
  ShopLinks::PlayMaxedOut();
}

void ArmorPanel_ViewPresenter::Activated() {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  armorEquipped = data->ArmorEnabled();
  ShopUi::SetPicture(btn_equipArmor, armorEquipped ? img_equipped : img_equip);

  currentUpgrade = data->ArmorUpgradeValue();
  // The cast comes before the division: level 2 of 5 fills 0.4, where integer division would give
  // 0 for every level below 5.
  ShopUi::SetFill(img_armorDurabilityFill, static_cast<float>(currentUpgrade) / kMaxLevel);
  ShowPrice(currentUpgrade);
  // Must follow ShowPrice, because it replaces the price text just written.
  if (currentUpgrade >= kMaxLevel) ShowFullyUpgraded();
}

void ArmorPanel_ViewPresenter::Equip_Armor() {
  armorEquipped = !armorEquipped;
  ShopUi::SetPicture(btn_equipArmor, armorEquipped ? img_equipped : img_equip);
  if (DataManager* data = DataManager::Instance.Get()) data->SetArmorEnabled(armorEquipped);
}

void ArmorPanel_ViewPresenter::Upgrade_Armor() {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  int level = currentUpgrade;
  // At the default price of 100, going from level 2 to 3 costs 200, so 199 coins are refused and
  // 200 are enough.
  int cost = armorPrice * level;
  if (data->Coins() < cost || data->ArmorUpgradeValue() > kMaxLevel - 1) {
    ShopLinks::ShowNotEnoughCoins();
    ShowPrice(level);
    return;
  }
  data->SetCoins(data->Coins() - cost);
  currentUpgrade = level + 1;
  data->SetArmorUpgradeValue(currentUpgrade);
  ShopUi::SetFill(img_armorDurabilityFill, static_cast<float>(currentUpgrade) / kMaxLevel);
  // Comes after the coins are stored, so that a refresh can pick up the new balance.
  ShopLinks::RefreshTopBar();

  if (currentUpgrade == kMaxLevel) {
    ShowFullyUpgraded();
  } else {
    ShopUi::SetUsable(btn_upgradeArmor, true);
    ShowPrice(currentUpgrade);
  }
}

void ArmorPanel_ViewPresenter::Reflect(TypeBuilder<ArmorPanel_ViewPresenter>& b) {
  using P = ArmorPanel_ViewPresenter;
  b.Field("armorPrice", &P::armorPrice)
      .Field("img_armorDurabilityFill", &P::img_armorDurabilityFill)
      .Field("text_armorPrice", &P::text_armorPrice)
      .Field("btn_upgradeArmor", &P::btn_upgradeArmor)
      .Field("btn_equipArmor", &P::btn_equipArmor)
      .Field("img_equipped", &P::img_equipped)
      .Field("img_equip", &P::img_equip)
      .Op("Equip_Armor", &P::Equip_Armor)
      .Op("Upgrade_Armor", &P::Upgrade_Armor);
}

}  // namespace hedgerow
