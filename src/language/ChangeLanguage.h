#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace hedgerow {

// The menu's language panel: switches the interface language, ticks the chosen one and
// rewrites the menu's labels. Labels it does not rewrite keep the scene's text. One scene.
class ChangeLanguage : public Component {
 public:
  Ref<Text> playMainMenu;
  Ref<Text> moreApps;
  Ref<Text> rateUS;
  Ref<Text> setting;
  Ref<Text> buy;
  Ref<Text> backGunSelection;
  Ref<Text> playGunSelection;
  Ref<Text> backLevelSelection;
  Ref<Text> playLevelSelection;
  Ref<Text> objective;
  Ref<Text> totalEnemies;
  Ref<Text> totalReward;
  Ref<Text> levelNumber;
  Ref<Text> loading;
  Ref<Text> yes;
  Ref<Text> no;
  Ref<Text> exitText;
  Ref<Text> reload;
  Ref<Text> zoom;
  Ref<Text> damage;
  Ref<Text> ammo;
  Ref<Text> reload1;
  Ref<Text> zoom1;
  Ref<Text> damage1;
  Ref<Text> ammo1;
  Ref<Text> reload2;
  Ref<Text> zoom2;
  Ref<Text> damage2;
  Ref<Text> ammo2;
  Ref<Text> Total_Enemies;
  Ref<Text> Level1;
  Ref<Text> Objectives;
  Ref<Text> tips;
  Ref<Text> maximum_reward;
  Ref<Text> level;
  Ref<Text> levelSelectionBack;
  Ref<Text> glassesText;
  std::vector<Ref<GameObject>> tickImages;  // one per language, in LanguageSwitch::Names() order

  void FirstFrame() override;

  // Bound to the language buttons, each passing one language name.
  void Change_Language(std::string language);
  void Update_Text();

  static void Reflect(TypeBuilder<ChangeLanguage>& b);

 private:
  void Set(const Ref<Text>& label, const std::string& key) const;
};

}  // namespace hedgerow
