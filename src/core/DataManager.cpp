/*
 * Maps typed progress properties onto keys of the engine's settings store. Most go through a
 * SettingsKeys entry that knows its own name and default; four go through ReadInt and WriteInt
 * with key strings held by the instance, which allows an immediate save. Range guards sit in the
 * setters and drop a bad value instead of clamping it, so the old value stays and a caller that
 * needs to know must read back.
 */
#include "core/DataManager.h"

#include "core/CoreRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {
int FromBool(bool value) { return value ? 1 : 0; }
}  // namespace

void DataManager::Created() {
  // Instance is replaced without a check, so the latest created manager wins. Attach returns early
  // for the engine already attached; for a different one it switches over and discards
  // RemoteValues.
  Instance = this;
  CoreRuntime::Attach(GetEngine());
}

// Gun 0 is owned on every start, before any purchase.
void DataManager::FirstFrame() { Unlock_Gun(0); }

SettingsStore& DataManager::Store() const { return GetEngine().Store(); }

// Each caller passes the absent value of the same SettingsKeys entry that initialised its key
// string; keep the two paired when adding a property.
int DataManager::ReadInt(const std::string& key, int absent) const { return Store().GetInt(key, absent); }

void DataManager::WriteInt(const std::string& key, int value, bool save) {
  Store().SetInt(key, value);
  // Save takes no key: it acts on the store as a whole, not just on the value written above.
  if (save) Store().Save();
}

// Stored inverted: 0 (also absent) means no level has been completed yet.
bool DataManager::IsFirstSession() const { return SettingsKeys::FIRST_SESSION_.Read(Store()) == 0; }
// Passing false stores 1, after which IsFirstSession returns false; passing true stores 0, the
// same as a key that was never written.
void DataManager::SetIsFirstSession(bool value) { SettingsKeys::FIRST_SESSION_.Write(Store(), value ? 0 : 1); }

int DataManager::CurrentLevelNo() const { return ReadInt(_currentLevelNoPrefKey, SettingsKeys::CurrentLevelNo.absent); }
void DataManager::SetCurrentLevelNo(int value) { WriteInt(_currentLevelNoPrefKey, value, true); }

int DataManager::LevelsUnlocked() const { return ReadInt(_levelsUnlockedPrefKey, SettingsKeys::LevelsUnlocked.absent); }
void DataManager::SetLevelsUnlocked(int value) {
  // Only the upper end is checked: 19 is stored and saved, while 20 leaves the old count and skips
  // the save.
  if (value <= kMaxLevelsUnlocked) WriteInt(_levelsUnlockedPrefKey, value, true);
}

int DataManager::RateUs() const { return ReadInt(_rateUsPrefsKey, SettingsKeys::RateUs.absent); }
void DataManager::SetRateUs(int value) { WriteInt(_rateUsPrefsKey, value, true); }

int DataManager::SelectedRobotTexture() const {
  return ReadInt(currentRobotTexture, SettingsKeys::CurrentRobotTexture.absent);
}
void DataManager::SetSelectedRobotTexture(int value) { WriteInt(currentRobotTexture, value, true); }

int DataManager::EnemyDamage_Multiplier() const { return SettingsKeys::EnemyDamage_Multiplier.Read(Store()); }
void DataManager::SetEnemyDamage_Multiplier(int value) { SettingsKeys::EnemyDamage_Multiplier.Write(Store(), value); }

int DataManager::Speed_Multiplier() const { return SettingsKeys::Speed_Multiplier.Read(Store()); }
void DataManager::SetSpeed_Multiplier(int value) { SettingsKeys::Speed_Multiplier.Write(Store(), value); }

int DataManager::Health_Multiplier() const { return SettingsKeys::Health_Multiplier.Read(Store()); }
void DataManager::SetHealth_Multiplier(int value) { SettingsKeys::Health_Multiplier.Write(Store(), value); }

bool DataManager::UseTimeBooster() const { return SettingsKeys::Timer_Booster.Read(Store()) != 0; }
void DataManager::SetUseTimeBooster(bool value) { SettingsKeys::Timer_Booster.Write(Store(), FromBool(value)); }

bool DataManager::UseShieldBooster() const { return SettingsKeys::Shield_Booster.Read(Store()) != 0; }
void DataManager::SetUseShieldBooster(bool value) { SettingsKeys::Shield_Booster.Write(Store(), FromBool(value)); }

int DataManager::Coins() const { return SettingsKeys::Coins.Read(Store()); }
// Any int is stored as given, so comparing a price with Coins() is up to the caller before it
// subtracts.
void DataManager::SetCoins(int value) { SettingsKeys::Coins.Write(Store(), value); }

// One flag for each bonus id. This class has no call that clears it, so a bonus once marked stays
// marked while the store keeps the key.
void DataManager::SET_BONUS_SHOWN(int _bonusId) { SettingsKeys::BONUS_.Write(Store(), _bonusId, 1); }
bool DataManager::IS_BONUS_SHOWN(int _bonusId) const { return SettingsKeys::BONUS_.Read(Store(), _bonusId) != 0; }

int DataManager::Total_Bonus_Given() const { return SettingsKeys::Total_Bonus_Given.Read(Store()); }
void DataManager::SetTotal_Bonus_Given(int value) { SettingsKeys::Total_Bonus_Given.Write(Store(), value); }

float DataManager::PlayerLevel() const { return SettingsKeys::Player_Level.Read(Store()); }
void DataManager::SetPlayerLevel(float value) {
  // Written as a range test so that NaN is dropped too.
  if (value >= kMinPlayerLevel && value <= kMaxPlayerLevel) SettingsKeys::Player_Level.Write(Store(), value);
}

int DataManager::Energy() const { return SettingsKeys::Game_Energy.Read(Store()); }
void DataManager::SetEnergy(int value) {
  // Going over the cap loses the whole change: at 5, adding 2 asks for 7, which is dropped, and
  // the energy stays 5 rather than rising to 6.
  if (value <= kMaxEnergy) SettingsKeys::Game_Energy.Write(Store(), value);
}

int DataManager::Environment_Selected() const { return SettingsKeys::Selected_Environment.Read(Store()); }
void DataManager::SetEnvironment_Selected(int value) { SettingsKeys::Selected_Environment.Write(Store(), value); }

int DataManager::Grenade() const { return SettingsKeys::Grenade.Read(Store()); }
void DataManager::SetGrenade(int value) {
  // Both ends are allowed, so using the last grenade stores 0. One more use asks for -1, which is
  // dropped and leaves 0; a pickup at 10 asks for 11 and leaves 10.
  if (value >= kMinGrenades && value <= kMaxGrenades) SettingsKeys::Grenade.Write(Store(), value);
}

bool DataManager::ArmorEnabled() const { return SettingsKeys::Armour_Selected.Read(Store()) != 0; }
void DataManager::SetArmorEnabled(bool value) { SettingsKeys::Armour_Selected.Write(Store(), FromBool(value)); }

int DataManager::ArmorUpgradeValue() const { return SettingsKeys::Armor_Upgrade.Read(Store()); }
void DataManager::SetArmorUpgradeValue(int value) {
  // The range starts at 1, so 0 cannot be written to clear the upgrade; wearing armour is the
  // separate ArmorEnabled flag.
  if (value >= kMinArmorUpgrade && value <= kMaxArmorUpgrade) SettingsKeys::Armor_Upgrade.Write(Store(), value);
}

int DataManager::Gun_Selected() const { return SettingsKeys::Selected_Gun.Read(Store()); }
// Selection and ownership are separate keys: this does not consult Is_Gun_Unlocked, so a caller
// that cares must ask first.
void DataManager::SetGun_Selected(int value) { SettingsKeys::Selected_Gun.Write(Store(), value); }

bool DataManager::Is_Gun_Unlocked(int gunId) const { return SettingsKeys::Gun_Unlocked_.Read(Store(), gunId) != 0; }
// Writing 1 again leaves an owned gun as it was, which lets FirstFrame repeat this for gun 0 on
// every start. The gun id is not checked against a range.
void DataManager::Unlock_Gun(int gunId) { SettingsKeys::Gun_Unlocked_.Write(Store(), gunId, 1); }

}  // namespace hedgerow
