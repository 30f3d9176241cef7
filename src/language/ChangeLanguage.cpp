/*
 * Drives a language change in the menu: the request goes to LanguageSwitch, the tick images are
 * set to match, and the labels are refilled with translated text. The first frame and the language
 * buttons share this path through Change_Language. The label texts come from the localization
 * service, so the switch has to come before the refill.
 */
#include "language/ChangeLanguage.h"

#include "language/LanguageSwitch.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

// Passes Change_Language as the callback, so a stored language gets its tick and labels just as a
// pressed button does. The callback holds this object's address, so the object must still exist
// when it is called.
void ChangeLanguage::FirstFrame() {
  LanguageSwitch::ApplyStored(GetEngine(), [this](const std::string& language) { Change_Language(language); });
}

void ChangeLanguage::Change_Language(std::string language) {
  LanguageSwitch::Change_Language(GetEngine(), language);
  // The tick follows the name asked for, even when the service refused it.
  int chosen = LanguageSwitch::IndexOf(language);
  // Clears all ticks first, so at most one entry ends up on: with index 2 in a list of five, the
  // third alone is lit. A negative index, one past the list's end or an empty slot leaves all of
  // them off.
  for (size_t i = 0; i < tickImages.size(); ++i)
    if (tickImages[i]) tickImages[i]->SetActive(false);
  if (chosen >= 0 && static_cast<size_t>(chosen) < tickImages.size() && tickImages[chosen])
    tickImages[chosen]->SetActive(true);
  Update_Text();
}

// An unwired label is skipped, so a scene may leave out labels it does not have.
void ChangeLanguage::Set(const Ref<Text>& label, const std::string& key) const {
  if (label) label->text = GetEngine().GetServices().Localization().Translate(key);
}

// The second argument is the key for the translation lookup, and it need not resemble the field:
// setting uses "Option". Three labels share "Play".
void ChangeLanguage::Update_Text() {
  Set(playMainMenu, "Play");
  Set(setting, "Option");
  Set(moreApps, "MoreApps");
  Set(rateUS, "RateUs");
  Set(backGunSelection, "BackGunSelection");
  Set(backLevelSelection, "LevelSelectionBack");
  Set(buy, "Buy");
  Set(yes, "Yes");
  Set(no, "No");
  Set(exitText, "Would You Like To Exit");
  Set(yes, "Yes");
  Set(no, "No");
  Set(playLevelSelection, "Play");
  Set(playGunSelection, "Play");
  // The three weapon stat panels, one after another.
  Set(reload, "Reload");
  Set(zoom, "Zoom");
  Set(damage, "Damage");
  Set(ammo, "Ammo");
  Set(reload1, "Reload");
  Set(zoom1, "Zoom");
  Set(damage1, "Damage");
  Set(ammo1, "Ammo");
  Set(reload2, "Reload");
  Set(zoom2, "Zoom");
  Set(damage2, "Damage");
  Set(ammo2, "Ammo");
  Set(totalEnemies, "Total Enemies");
  Set(Level1, "Level");
  Set(Objectives, "Objectives");
  Set(tips, "Tips");
  Set(maximum_reward, "Maximum Reward");
  Set(level, "Level");
}

// The strings are the names by which fields and operations are known outside the class. The
// shipped wholeness rules also name tickImages, so a change to that string has to be made there
// too.
void ChangeLanguage::Reflect(TypeBuilder<ChangeLanguage>& b) {
  b.Field("playMainMenu", &ChangeLanguage::playMainMenu)
      .Field("moreApps", &ChangeLanguage::moreApps)
      .Field("rateUS", &ChangeLanguage::rateUS)
      .Field("setting", &ChangeLanguage::setting)
      .Field("buy", &ChangeLanguage::buy)
      .Field("backGunSelection", &ChangeLanguage::backGunSelection)
      .Field("playGunSelection", &ChangeLanguage::playGunSelection)
      .Field("backLevelSelection", &ChangeLanguage::backLevelSelection)
      .Field("playLevelSelection", &ChangeLanguage::playLevelSelection)
      .Field("objective", &ChangeLanguage::objective)
      .Field("totalEnemies", &ChangeLanguage::totalEnemies)
      .Field("totalReward", &ChangeLanguage::totalReward)
      .Field("levelNumber", &ChangeLanguage::levelNumber)
      .Field("loading", &ChangeLanguage::loading)
      .Field("yes", &ChangeLanguage::yes)
      .Field("no", &ChangeLanguage::no)
      .Field("exitText", &ChangeLanguage::exitText)
      .Field("reload", &ChangeLanguage::reload)
      .Field("zoom", &ChangeLanguage::zoom)
      .Field("damage", &ChangeLanguage::damage)
      .Field("ammo", &ChangeLanguage::ammo)
      .Field("reload1", &ChangeLanguage::reload1)
      .Field("zoom1", &ChangeLanguage::zoom1)
      .Field("damage1", &ChangeLanguage::damage1)
      .Field("ammo1", &ChangeLanguage::ammo1)
      .Field("reload2", &ChangeLanguage::reload2)
      .Field("zoom2", &ChangeLanguage::zoom2)
      .Field("damage2", &ChangeLanguage::damage2)
      .Field("ammo2", &ChangeLanguage::ammo2)
      .Field("Total_Enemies", &ChangeLanguage::Total_Enemies)
      .Field("Level1", &ChangeLanguage::Level1)
      .Field("Objectives", &ChangeLanguage::Objectives)
      .Field("tips", &ChangeLanguage::tips)
      .Field("maximum_reward", &ChangeLanguage::maximum_reward)
      .Field("level", &ChangeLanguage::level)
      .Field("levelSelectionBack", &ChangeLanguage::levelSelectionBack)
      .Field("glassesText", &ChangeLanguage::glassesText)
      .Field("tickImages", &ChangeLanguage::tickImages)
      .Op("Change_Language", &ChangeLanguage::Change_Language)
      .Op("Update_Text", &ChangeLanguage::Update_Text);
}

}  // namespace hedgerow
