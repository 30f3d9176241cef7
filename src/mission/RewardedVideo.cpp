#include "mission/RewardedVideo.h"

#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/SettingsKeys.h"
#include "core/_DataManager.h"
#include "mission/MissionCoins.h"
#include "mission/MissionHudPeers.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {
constexpr int kFreeCoinsIndex = 0;
constexpr int kDoubleCoinsIndex = 1;
constexpr int kReviveIndex = 2;
constexpr int kGrenadeIndex = 3;
constexpr int kFreeCoins = 100;
}  // namespace

void RewardedVideo::Activated() {
  Unsubscribe();
  completed_ = GetEngine().GetServices().Ads().RewardedCompleted.Subscribe(
      [this](const AdEvent&) { RewardedVideoComplete(); });
}

void RewardedVideo::Deactivated() { Unsubscribe(); }

void RewardedVideo::Destroyed() { Unsubscribe(); }

void RewardedVideo::Unsubscribe() {
  if (completed_ == 0) return;
  GetEngine().GetServices().Ads().RewardedCompleted.Unsubscribe(completed_);
  completed_ = 0;
}

void RewardedVideo::OnClick_Revive() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), kReviveIndex);
  AdsManager::CURRMODE = AdsManager::MODE_REVIVE;
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewarded();
}

void RewardedVideo::OnRewardedClick_Coins() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), kFreeCoinsIndex);
  AdsManager::CURRMODE = AdsManager::MODE_FREECOINS;
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewarded();
}

void RewardedVideo::OnRewarded_DoubleCoins() {
  AdsManager::CURRMODE = AdsManager::MODE_DOUBLE_COINS;
  SettingsKeys::GetIndex.Write(GetEngine().Store(), kDoubleCoinsIndex);
  AdsUtility::showRewardedVideo();
}

void RewardedVideo::OnCrossClicked() {
  GetEngine().SetTimeScale(1.0);
  Object().SetActive(false);
}

void RewardedVideo::ClosePanel() {
  if (RewardedVideoPanel) RewardedVideoPanel->SetActive(false);
}

void RewardedVideo::RewardedVideoComplete() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  _DataManager* data = _DataManager::Instance.Get();
  switch (SettingsKeys::GetIndex.Read(store)) {
    case kFreeCoinsIndex:
      MissionCoins::CreditCoins(kFreeCoins);
      if (MissionHudPeers::RefreshCoinDisplay) MissionHudPeers::RefreshCoinDisplay(engine);
      engine.GetLog().Info("Free coins given");
      ClosePanel();
      break;
    case kDoubleCoinsIndex:
      // The mission's score lives on the HUD; without one there is nothing to double.
      if (SceneUIManager* hud = SceneUIManager::instance.Get()) {
        const int score = hud->getTotalScore;
        const int doubled = score * 2;
        if (hud->totalScoreText) hud->totalScoreText->text = std::to_string(doubled);
        MissionCoins::CreditTotalCoins(store, doubled);
        if (data) data->SetCoins(MissionCoins::Add(data->Coins(), doubled - score));
      }
      engine.GetLog().Info("Double coins");
      ClosePanel();
      break;
    case kReviveIndex:
      if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->Revive_Video();
      engine.GetLog().Info("Revive Video");
      break;
    case kGrenadeIndex:
      if (MissionHudPeers::Give_1_Grenade) MissionHudPeers::Give_1_Grenade(engine);
      engine.GetLog().Info("Give Grenade");
      ClosePanel();
      break;
    default:
      break;
  }
}

void RewardedVideo::Reflect(TypeBuilder<RewardedVideo>& b) {
  b.Field("RewardedVideoPanel", &RewardedVideo::RewardedVideoPanel)
      .Op("OnClick_Revive", &RewardedVideo::OnClick_Revive)
      .Op("OnRewardedClick_Coins", &RewardedVideo::OnRewardedClick_Coins)
      .Op("OnRewarded_DoubleCoins", &RewardedVideo::OnRewarded_DoubleCoins)
      .Op("OnCrossClicked", &RewardedVideo::OnCrossClicked)
      .Op("RewardedVideoComplete", &RewardedVideo::RewardedVideoComplete);
}

}  // namespace hedgerow
