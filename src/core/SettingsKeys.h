#pragma once
#include <string_view>

#include "core/SettingsKey.h"
#include "core/SettingsKeyFamily.h"

namespace hedgerow {

// Every settings key the game reads or writes, with its type and what it reads as while absent.
// This is the game's whole persistent format: read and write keys through these entries so a
// key's spelling and default live here only. Members are named after their keys where the key
// is a valid name. Keys of the platform's own packages are theirs and not listed.
//
// Where a screen creates a key with another value on its first start (the classic menus'
// "gun0", the audio player's "soundPref" ...), that is the screen's rule; "absent" is what a
// plain read yields.
struct SettingsKeys {
  // Progress. "LevelsUnlocked" + mode index: levels of that chapter completed in order.
  static constexpr SettingsKeyFamily<int> LevelsUnlockedOfMode{"LevelsUnlocked", 0};
  // Completed levels over all chapters, repeats counted, at most 19.
  static constexpr SettingsKey<int> LevelsUnlocked{"LevelsUnlocked", 0};
  static constexpr SettingsKey<int> TotalChaptersUnlocked{"TotalChaptersUnlocked", 0};
  // "Chapter" + chapter-button position (1 to 7): 1 when that button is unlocked.
  static constexpr SettingsKeyFamily<int> Chapter{"Chapter", 0};
  static constexpr SettingsKey<int> ChapterSelected{"ChapterSelected", 0};
  static constexpr SettingsKey<int> CurrentLevelNo{"CurrentLevelNo", 0};
  // 0 until a level has been completed (IsFirstSession reads it inverted).
  static constexpr SettingsKey<int> FIRST_SESSION_{"FIRST_SESSION_", 0};

  // Coins and equipment.
  static constexpr SettingsKey<int> Coins{"Coins", 0};
  static constexpr SettingsKey<int> totalCoins{"totalCoins", 0};
  static constexpr SettingsKeyFamily<int> Gun_Unlocked_{"Gun_Unlocked_", 0};
  static constexpr SettingsKey<int> Selected_Gun{"Selected_Gun", 0};
  static constexpr SettingsKey<int> Grenade{"Grenade", 0};
  static constexpr SettingsKey<int> Armour_Selected{"Armour_Selected", 0};
  static constexpr SettingsKey<int> Armor_Upgrade{"Armor_Upgrade", 1};
  static constexpr SettingsKey<int> Game_Energy{"Game_Energy", 6};
  static constexpr SettingsKey<float> Player_Level{"Player_Level", 1.0f};
  static constexpr SettingsKey<int> Selected_Environment{"Selected_Environment", 0};
  // Classic gun screen: "gun" + gun index, 1 when owned.
  static constexpr SettingsKeyFamily<int> gun{"gun", 0};

  // Rewarded videos: 0 free coins, 1 double coins, 2 revive, 3 grenade.
  static constexpr SettingsKey<int> GetIndex{"GetIndex", 0};
  static constexpr SettingsKey<int> First_Time_Coins{"First_Time_Coins", 0};

  // Audio, language and consent.
  static constexpr SettingsKey<int> musicPref{"musicPref", 0};
  static constexpr SettingsKey<int> soundPref{"soundPref", 0};
  static constexpr SettingsKey<std::string_view> Language{"Language", ""};
  static constexpr SettingsKey<int> ConsentValue{"ConsentValue", 0};
  static constexpr SettingsKey<int> GDRPEnable{"GDRPEnable", 0};

  // Kept by DataManager; nothing else in the game uses them.
  static constexpr SettingsKey<int> EnemyDamage_Multiplier{"EnemyDamage_Multiplier", 0};
  static constexpr SettingsKey<int> Speed_Multiplier{"Speed_Multiplier", 0};
  static constexpr SettingsKey<int> Health_Multiplier{"Health_Multiplier", 0};
  static constexpr SettingsKey<int> Timer_Booster{"Timer_Booster", 0};
  static constexpr SettingsKey<int> Shield_Booster{"Shield_Booster", 0};
  static constexpr SettingsKeyFamily<int> BONUS_{"BONUS_", 0};
  static constexpr SettingsKey<int> Total_Bonus_Given{"Total_Bonus_Given", 0};
  static constexpr SettingsKey<int> RateUs{"Rate Us", 0};
  static constexpr SettingsKey<int> CurrentRobotTexture{"Current Robot Texture", 0};
};

}  // namespace hedgerow
