/*
 * Gives the rest of the game typed access to the persistent settings. Getters read the engine's
 * store on each call and keep no copy here, so a change made to a key elsewhere is seen at once.
 * Setters come in two kinds: those that go through WriteInt with save set also call Save on the
 * store, while those that go through a SettingsKeys entry only write the value. Several setters
 * check a range first and ignore a value outside it. Created must run before other code uses
 * Instance or the attached engine.
 */
#include "core/_DataManager.h"

#include "core/CoreRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {
int FromBool(bool value) { return value ? 1 : 0; }
}  // namespace

// Publishes this object and attaches its engine to CoreRuntime, which RemoteValues needs before
// its calls do anything.
void _DataManager::Created() {
  Instance = this;
  CoreRuntime::Attach(GetEngine());
}

// Gun 0 is owned on every start, before any purchase.
void _DataManager::FirstFrame() { Unlock_Gun(0); }

SettingsStore& _DataManager::Store() const { return GetEngine().Store(); }

int _DataManager::ReadInt(const std::string& key, int absent) const { return Store().GetInt(key, absent); }

// Pass save as true for values that should be saved at once; otherwise the new value stays in the
// store until something else saves it.
void _DataManager::WriteInt(const std::string& key, int value, bool save) {
  Store().SetInt(key, value);
  if (save) Store().Save();
}

// Stored inverted: 0 (also absent) means no level has been completed yet.
bool _DataManager::IsFirstSession() const { return SettingsKeys::FIRST_SESSION_.Read(Store()) == 0; }
// Inverts the flag to match the getter: false stores 1, after which IsFirstSession reads 1 and
// returns false.
void _DataManager::SetIsFirstSession(bool value) { SettingsKeys::FIRST_SESSION_.Write(Store(), value ? 0 : 1); }

// The key's spelling comes from a member of this class, but the value for an absent key comes from
// SettingsKeys, so the two must describe the same key.
int _DataManager::CurrentLevelNo() const { return ReadInt(_currentLevelNoPrefKey, SettingsKeys::CurrentLevelNo.absent); }
void _DataManager::SetCurrentLevelNo(int value) { WriteInt(_currentLevelNoPrefKey, value, true); }

int _DataManager::LevelsUnlocked() const { return ReadInt(_levelsUnlockedPrefKey, SettingsKeys::LevelsUnlocked.absent); }
// A value above the limit is dropped, not clamped, so the stored count stays as it was and nothing
// is saved.
void _DataManager::SetLevelsUnlocked(int value) {
  if (value <= kMaxLevelsUnlocked) WriteInt(_levelsUnlockedPrefKey, value, true);
}

int _DataManager::RateUs() const { return ReadInt(_rateUsPrefsKey, SettingsKeys::RateUs.absent); }
void _DataManager::SetRateUs(int value) { WriteInt(_rateUsPrefsKey, value, true); }

int _DataManager::SelectedRobotTexture() const {
  return ReadInt(currentRobotTexture, SettingsKeys::CurrentRobotTexture.absent);
}
void _DataManager::SetSelectedRobotTexture(int value) { WriteInt(currentRobotTexture, value, true); }

int _DataManager::EnemyDamage_Multiplier() const { return SettingsKeys::EnemyDamage_Multiplier.Read(Store()); }
void _DataManager::SetEnemyDamage_Multiplier(int value) { SettingsKeys::EnemyDamage_Multiplier.Write(Store(), value); }

int _DataManager::Speed_Multiplier() const { return SettingsKeys::Speed_Multiplier.Read(Store()); }
void _DataManager::SetSpeed_Multiplier(int value) { SettingsKeys::Speed_Multiplier.Write(Store(), value); }

int _DataManager::Health_Multiplier() const { return SettingsKeys::Health_Multiplier.Read(Store()); }
void _DataManager::SetHealth_Multiplier(int value) { SettingsKeys::Health_Multiplier.Write(Store(), value); }

// Booster flags are stored as integers: 0 or an absent key reads as false and any other number as
// true.
bool _DataManager::UseTimeBooster() const { return SettingsKeys::Timer_Booster.Read(Store()) != 0; }
void _DataManager::SetUseTimeBooster(bool value) { SettingsKeys::Timer_Booster.Write(Store(), FromBool(value)); }

bool _DataManager::UseShieldBooster() const { return SettingsKeys::Shield_Booster.Read(Store()) != 0; }
void _DataManager::SetUseShieldBooster(bool value) { SettingsKeys::Shield_Booster.Write(Store(), FromBool(value)); }

int _DataManager::Coins() const { return SettingsKeys::Coins.Read(Store()); }
void _DataManager::SetCoins(int value) { SettingsKeys::Coins.Write(Store(), value); }

// The id becomes part of the key, so id 2 writes 1 under BONUS_2. Marking the same bonus twice
// changes nothing.
void _DataManager::SET_BONUS_SHOWN(int _bonusId) { SettingsKeys::BONUS_.Write(Store(), _bonusId, 1); }
bool _DataManager::IS_BONUS_SHOWN(int _bonusId) const { return SettingsKeys::BONUS_.Read(Store(), _bonusId) != 0; }

int _DataManager::Total_Bonus_Given() const { return SettingsKeys::Total_Bonus_Given.Read(Store()); }
void _DataManager::SetTotal_Bonus_Given(int value) { SettingsKeys::Total_Bonus_Given.Write(Store(), value); }

float _DataManager::PlayerLevel() const { return SettingsKeys::Player_Level.Read(Store()); }
void _DataManager::SetPlayerLevel(float value) {
  // Written as a range test so that NaN is dropped too.
  if (value >= kMinPlayerLevel && value <= kMaxPlayerLevel) SettingsKeys::Player_Level.Write(Store(), value);
}

// Reads 6 while the key is absent, so a new player starts with energy.
int _DataManager::Energy() const { return SettingsKeys::Game_Energy.Read(Store()); }
// Too large a value is ignored instead of being cut down to kMaxEnergy, so a caller that adds
// energy must cap the sum itself.
void _DataManager::SetEnergy(int value) {
  if (value <= kMaxEnergy) SettingsKeys::Game_Energy.Write(Store(), value);
}

int _DataManager::Environment_Selected() const { return SettingsKeys::Selected_Environment.Read(Store()); }
void _DataManager::SetEnvironment_Selected(int value) { SettingsKeys::Selected_Environment.Write(Store(), value); }

int _DataManager::Grenade() const { return SettingsKeys::Grenade.Read(Store()); }
// Both limits are inclusive. A count outside them leaves the old one in place, so a caller cannot
// assume that the write took effect.
void _DataManager::SetGrenade(int value) {
  if (value >= kMinGrenades && value <= kMaxGrenades) SettingsKeys::Grenade.Write(Store(), value);
}

bool _DataManager::ArmorEnabled() const { return SettingsKeys::Armour_Selected.Read(Store()) != 0; }
void _DataManager::SetArmorEnabled(bool value) { SettingsKeys::Armour_Selected.Write(Store(), FromBool(value)); }

// Reads 1, not 0, while the key is absent.
int _DataManager::ArmorUpgradeValue() const { return SettingsKeys::Armor_Upgrade.Read(Store()); }
void _DataManager::SetArmorUpgradeValue(int value) {
  if (value >= kMinArmorUpgrade && value <= kMaxArmorUpgrade) SettingsKeys::Armor_Upgrade.Write(Store(), value);
}

int _DataManager::Gun_Selected() const { return SettingsKeys::Selected_Gun.Read(Store()); }
// Stores the choice without checking that the gun is unlocked; callers ask Is_Gun_Unlocked for
// that.
void _DataManager::SetGun_Selected(int value) { SettingsKeys::Selected_Gun.Write(Store(), value); }

bool _DataManager::Is_Gun_Unlocked(int gunId) const { return SettingsKeys::Gun_Unlocked_.Read(Store(), gunId) != 0; }
// Writing 1 again is harmless, which lets FirstFrame unlock gun 0 on every start.
void _DataManager::Unlock_Gun(int gunId) { SettingsKeys::Gun_Unlocked_.Write(Store(), gunId, 1); }

}  // namespace hedgerow
