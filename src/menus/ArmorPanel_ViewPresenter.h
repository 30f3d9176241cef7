#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hedgerow {

// Buys armour levels 1 to 5 with coins and switches the armour on or off for the missions.
// Reads the store on every activation; the fields live one scene.
class ArmorPanel_ViewPresenter : public Component {
 public:
  static constexpr int kMaxLevel = 5;
  static constexpr const char* kFullyUpgraded = "FULLY UPGRADED";
  static constexpr const char* kPricePrefix = "PRICE : ";

  int armorPrice = 100;  // the upgrade from level L costs armorPrice x L
  Ref<Image> img_armorDurabilityFill;
  Ref<Text> text_armorPrice;
  Ref<Button> btn_upgradeArmor;
  Ref<Button> btn_equipArmor;
  std::string img_equipped;
  std::string img_equip;

  void Activated() override;

  void Equip_Armor();
  void Upgrade_Armor();

  bool IsArmorEquipped() const { return armorEquipped; }
  int CurrentUpgrade() const { return currentUpgrade; }

  static void Reflect(TypeBuilder<ArmorPanel_ViewPresenter>& b);

 private:
  void ShowPrice(int level);
  void ShowFullyUpgraded();

  bool armorEquipped = false;
  int currentUpgrade = 1;
};

}  // namespace hedgerow
