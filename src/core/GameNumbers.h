#pragma once
// The numbers that several folders share: mode indices, reward kinds and ad placements. Every
// file names them from here, so a renumbering is one edit.

namespace hedgerow {

// Constants::modeSelection_Index: which chapter or free mode the player chose.
namespace Mode {
constexpr int Chapter1 = 0;
constexpr int Chapter2 = 1;  // the snowy forest
constexpr int Sniper = 2;
constexpr int Chapter4 = 3;  // soldier chapters without a level list
constexpr int Chapter5 = 4;  // the cover chapter
constexpr int FreeZombie = 5;
constexpr int FreeCivilian = 6;
constexpr int Night = 7;
constexpr int Bike = 8;
constexpr int Car = 9;
constexpr int Last = Car;

constexpr bool IsFree(int mode) { return mode == FreeZombie || mode == FreeCivilian; }
}  // namespace Mode

// The settings key "GetIndex": which reward the rewarded-video panel grants.
namespace RewardIndex {
constexpr int FreeCoins = 0;
constexpr int DoubleCoins = 1;
constexpr int Revive = 2;
constexpr int Grenade = 3;
}  // namespace RewardIndex

// AdsManager::CURRMODE: the reward the facade grants when a rewarded video is found; -1 none.
namespace RewardMode {
constexpr int None = -1;
constexpr int FreeCoins = 1;
constexpr int DoubleCoins = 2;
constexpr int Revive = 3;
constexpr int Count = 4;  // an array indexed by kind
}  // namespace RewardMode

// Ad slots of the ad service, named by their use; one slot may serve several uses.
namespace AdPlacement {
constexpr int ExitInterstitial = 0;  // the main menu's exit panel
constexpr int MenuBanner = 2;        // the menu screens' banner
constexpr int MenuInterstitial = 2;  // chapter and gun selection
constexpr int MenuNative = 3;        // every native ad of the menu screens
constexpr int MenuBigBanner = 4;     // chapter and gun selection
constexpr int RestartInterstitial = 5;
constexpr int GameplayBanner = 6;
constexpr int OutcomeInterstitial = 7;
constexpr int GameplayBigBanner = 9;
constexpr int GameplayNative = 9;
constexpr int PauseInterstitial = 9;
constexpr int Rewarded = 11;  // every rewarded video of the game
constexpr int HomeInterstitial = 12;
constexpr int Overlay = 12;  // the ad-loading overlay's banner and native ad
}  // namespace AdPlacement

}  // namespace hedgerow
