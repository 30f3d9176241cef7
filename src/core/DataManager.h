#pragma once
#include <string>
#include <string_view>

#include "core/SettingsKeys.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class SettingsStore;

// The progress kept between runs (coins, guns, grenades, armour, first-play flag, level count),
// as typed properties over the settings store. Every access goes to the store; nothing is cached.
//
// Properties are getter/setter pairs: `int Coins() const` reads, `void SetCoins(int)` writes.
// Bools are stored as 1/0 and any non-zero value reads as true, except IsFirstSession, which is
// stored inverted. A write outside a property's range is dropped without a word. Only
// CurrentLevelNo, LevelsUnlocked, RateUs and SelectedRobotTexture save the store at once; every
// other write waits for the store's own commit at the end of the frame.
class DataManager : public Component {
 public:
  // The live store of the running scene; a later instance replaces an earlier one.
  static inline Ref<DataManager> Instance;

  static constexpr std::string_view FIRST_OPEN = SettingsKeys::FIRST_SESSION_.name;
  static constexpr std::string_view ENEMYDAMAGE_MULTIPLIER_PREFS = SettingsKeys::EnemyDamage_Multiplier.name;
  static constexpr std::string_view SPEED_MULTIPLIER_PREFS = SettingsKeys::Speed_Multiplier.name;
  static constexpr std::string_view HEALTH_MULTIPLIER_PREFS = SettingsKeys::Health_Multiplier.name;
  static constexpr std::string_view USE_TIMERBOOSTER_PREFS = SettingsKeys::Timer_Booster.name;
  static constexpr std::string_view USE_SHIELDBOOSTER_PREFS = SettingsKeys::Shield_Booster.name;
  static constexpr std::string_view COINS_PREFS = SettingsKeys::Coins.name;
  static constexpr std::string_view BONUS = SettingsKeys::BONUS_.prefix;
  static constexpr std::string_view _totalBonusPrefs = SettingsKeys::Total_Bonus_Given.name;
  static constexpr std::string_view PLAYER_LEVEL_PREF = SettingsKeys::Player_Level.name;
  static constexpr std::string_view GAME_ENERGY = SettingsKeys::Game_Energy.name;
  static constexpr std::string_view SELECTED_ENV_PREFS = SettingsKeys::Selected_Environment.name;
  static constexpr std::string_view GRENADE_PREFS = SettingsKeys::Grenade.name;
  static constexpr std::string_view ARMOUR_SELECTED_PREF = SettingsKeys::Armour_Selected.name;
  static constexpr std::string_view ARMOR_UPGRADE_PREFS = SettingsKeys::Armor_Upgrade.name;
  static constexpr std::string_view SELECTED_GUN = SettingsKeys::Selected_Gun.name;
  static constexpr std::string_view UNLOCKED_GUN_PREF = SettingsKeys::Gun_Unlocked_.prefix;

  // Range guards: writes outside are dropped.
  static constexpr int kMaxLevelsUnlocked = 19;
  static constexpr float kMinPlayerLevel = 0.0f, kMaxPlayerLevel = 6.0f;
  static constexpr int kMaxEnergy = 6;
  static constexpr int kMinGrenades = 0, kMaxGrenades = 10;
  static constexpr int kMinArmorUpgrade = 1, kMaxArmorUpgrade = 5;

  // Also the prefix of every per-chapter progress key.
  std::string _levelsUnlockedPrefKey{SettingsKeys::LevelsUnlocked.name};

  void Created() override;
  void FirstFrame() override;

  bool IsFirstSession() const;
  void SetIsFirstSession(bool value);
  int CurrentLevelNo() const;
  void SetCurrentLevelNo(int value);
  int LevelsUnlocked() const;
  void SetLevelsUnlocked(int value);
  int RateUs() const;
  void SetRateUs(int value);
  int SelectedRobotTexture() const;
  void SetSelectedRobotTexture(int value);
  int EnemyDamage_Multiplier() const;
  void SetEnemyDamage_Multiplier(int value);
  int Speed_Multiplier() const;
  void SetSpeed_Multiplier(int value);
  int Health_Multiplier() const;
  void SetHealth_Multiplier(int value);
  bool UseTimeBooster() const;
  void SetUseTimeBooster(bool value);
  bool UseShieldBooster() const;
  void SetUseShieldBooster(bool value);
  int Coins() const;
  void SetCoins(int value);
  void SET_BONUS_SHOWN(int _bonusId);
  bool IS_BONUS_SHOWN(int _bonusId) const;
  int Total_Bonus_Given() const;
  void SetTotal_Bonus_Given(int value);
  float PlayerLevel() const;
  void SetPlayerLevel(float value);
  int Energy() const;
  void SetEnergy(int value);
  int Environment_Selected() const;
  void SetEnvironment_Selected(int value);
  int Grenade() const;
  void SetGrenade(int value);
  bool ArmorEnabled() const;
  void SetArmorEnabled(bool value);
  int ArmorUpgradeValue() const;
  void SetArmorUpgradeValue(int value);
  int Gun_Selected() const;
  void SetGun_Selected(int value);
  bool Is_Gun_Unlocked(int gunId) const;
  void Unlock_Gun(int gunId);

  static void Reflect(TypeBuilder<DataManager>& b) {
    b.Op("Unlock_Gun", &DataManager::Unlock_Gun).Op("SET_BONUS_SHOWN", &DataManager::SET_BONUS_SHOWN);
  }

 private:
  SettingsStore& Store() const;
  int ReadInt(const std::string& key, int absent) const;
  void WriteInt(const std::string& key, int value, bool save = false);

  std::string _currentLevelNoPrefKey{SettingsKeys::CurrentLevelNo.name};
  std::string _rateUsPrefsKey{SettingsKeys::RateUs.name};
  std::string currentRobotTexture{SettingsKeys::CurrentRobotTexture.name};
};

}  // namespace hedgerow
