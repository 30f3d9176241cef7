/*
 * Guards the class-wide game values and the names under which settings are stored. The reset test
 * first moves each checked value except the remote-values flag off its start value, so a field
 * that ResetCoreStatics skips shows up. No engine is created, since the reset works on statics
 * alone.
 */
#include <gtest/gtest.h>

#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/CoreStatics.h"
#include "core/CustomAnalytics.h"
#include "core/RemoteValues.h"
#include "core/RewardListener.h"
#include "platform/engine/Ref.h"

using namespace hedgerow;

TEST(Constants, ResetPutsEveryValueBackToItsProgramStartValue) {
  Constants::modeSelection_Index = 7;
  Constants::nextButtonPressed = true;
  Constants::rocketfire = 0;
  Constants::totalCovers = 3;
  Constants::coverIndex = 2;
  Constants::zombiesInCover = 5;
  Constants::tempKillCounter = 4;
  Constants::fired = true;
  Constants::levelSelected = 9;
  Constants::gunSelected = 3;
  Constants::totalEnemies = 12;
  Constants::killCounter = 11;
  Constants::headShotCounter = 6;
  Constants::transparent = true;
  AdsManager::CURRMODE = AdsManager::MODE_REVIVE;
  CustomAnalytics::ConsentValue = 3;
  // Local to the test, so a listener slot that survived the reset would point to a dead object
  // once the test returns.
  struct Listener : Trackable, RewardListener {
    void TakeReward(int) override {}
  } listener;
  AdsManager::SetRewardListener(AdsManager::MODE_REVIVE, &listener);

  ResetCoreStatics();

  EXPECT_EQ(Constants::modeSelection_Index, 0);
  EXPECT_FALSE(Constants::nextButtonPressed);
  // Not every start value is zero: rocketfire returns to 4, levelSelected to 2, and the ad mode
  // and consent value to -1. Clearing everything to zero would fail here.
  EXPECT_EQ(Constants::rocketfire, 4);
  EXPECT_EQ(Constants::totalCovers, 0);
  EXPECT_EQ(Constants::coverIndex, 0);
  EXPECT_EQ(Constants::zombiesInCover, 0);
  EXPECT_EQ(Constants::tempKillCounter, 0);
  EXPECT_FALSE(Constants::fired);
  EXPECT_EQ(Constants::levelSelected, 2);
  EXPECT_EQ(Constants::gunSelected, 0);
  EXPECT_EQ(Constants::totalEnemies, 0);
  EXPECT_EQ(Constants::killCounter, 0);
  EXPECT_EQ(Constants::headShotCounter, 0);
  EXPECT_FALSE(Constants::transparent);
  EXPECT_EQ(AdsManager::CURRMODE, -1);
  EXPECT_EQ(CustomAnalytics::ConsentValue, -1);
  EXPECT_EQ(AdsManager::RewardListenerFor(AdsManager::MODE_REVIVE), nullptr);
  EXPECT_FALSE(RemoteValues::Instance().IsInitialized());
}

// These strings address saved data, so changing one would make values stored under the old key
// unreachable. The C++ name may differ from the key, as lastLevelUnlock and "LevelsUnlocked" do.
TEST(Constants, KeyNamesAreTheStoreKeys) {
  EXPECT_EQ(Constants::lastLevelUnlock, "LevelsUnlocked");
  EXPECT_EQ(Constants::totalCoins, "totalCoins");
  EXPECT_EQ(Constants::musicPref, "musicPref");
  EXPECT_EQ(Constants::soundPref, "soundPref");
  EXPECT_EQ(Constants::gun0, "gun0");
  EXPECT_EQ(Constants::gun1, "gun1");
  EXPECT_EQ(Constants::gun2, "gun2");
  EXPECT_EQ(Constants::gun3, "gun3");
}
