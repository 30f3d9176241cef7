#pragma once

namespace hedgerow {

// A screen that takes the reward the facade grants when a rewarded video is found available: the
// main menu the free coins, the gameplay HUD double coins and revive. Each sets itself as the
// listener of its kinds (AdsManager::SetRewardListener); a listener whose object is gone reads as
// absent and its reward is skipped.
class RewardListener {
 public:
  virtual ~RewardListener() = default;
  // kind: one of RewardMode (core/GameNumbers.h).
  virtual void TakeReward(int kind) = 0;
};

}  // namespace hedgerow
