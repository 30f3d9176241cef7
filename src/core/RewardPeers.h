#pragma once
#include <functional>

namespace hedgerow {

// Where AdsManager's rewarded-video flow hands out rewards: the main menu's free coins and the
// gameplay HUD's double coins and revive. Those screens live in other folders; each fills its
// slot when its instance is created and empties it when destroyed. A slot returns whether a live
// peer took the reward; an empty slot counts as an absent peer, whose reward is skipped.
// Process-wide, main thread only.
struct RewardPeers {
  using Peer = std::function<bool()>;

  static inline Peer OnCoinClaimReward;  // main menu presenter
  static inline Peer Double_Coins;       // gameplay HUD
  static inline Peer Revive_Video;       // gameplay HUD

  // Calls the peer if there is one; false when there is none or it was absent.
  static bool Grant(const Peer& peer) { return peer && peer(); }
  static void Clear() {
    OnCoinClaimReward = nullptr;
    Double_Coins = nullptr;
    Revive_Video = nullptr;
  }
};

}  // namespace hedgerow
