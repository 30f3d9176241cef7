/*
 * Runs the rewarded-video panel in two halves joined by the store. A button writes the reward kind
 * under GetIndex, sets the ad facade's mode and asks for a video. The completion event, heard
 * while the panel is active, reads the kind back and pays out. The kind therefore has to be
 * written before the video is requested.
 */
#include "mission/RewardedVideo.h"

#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/DataManager.h"
#include "core/GameNumbers.h"
#include "core/SettingsKeys.h"
#include "mission/CoinDisplay.h"
#include "mission/GrenadeReward.h"
#include "mission/MissionCoins.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {
constexpr int kFreeCoins = 100;
}  // namespace

void RewardedVideo::Activated() {
  // Dropping an older subscription first keeps one handler per panel, so that repeated activation
  // cannot pay a reward twice.
  Unsubscribe();
  completed_ =
      GetEngine().GetServices().Ads().RewardedCompleted.Subscribe([this](const AdEvent&) { RewardedVideoComplete(); });
}

void RewardedVideo::Deactivated() { Unsubscribe(); }

void RewardedVideo::Destroyed() { Unsubscribe(); }

void RewardedVideo::Unsubscribe() {
  // A token of 0 means not subscribed, which makes Destroyed after Deactivated a no-op.
  if (completed_ == 0) return;
  GetEngine().GetServices().Ads().RewardedCompleted.Unsubscribe(completed_);
  completed_ = 0;
}

void RewardedVideo::OnClick_Revive() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), RewardIndex::Revive);
  AdsManager::CURRMODE = AdsManager::MODE_REVIVE;
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewarded();
}

void RewardedVideo::OnRewardedClick_Coins() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), RewardIndex::FreeCoins);
  AdsManager::CURRMODE = AdsManager::MODE_FREECOINS;
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewarded();
}

void RewardedVideo::OnRewarded_DoubleCoins() {
  AdsManager::CURRMODE = AdsManager::MODE_DOUBLE_COINS;
  SettingsKeys::GetIndex.Write(GetEngine().Store(), RewardIndex::DoubleCoins);
  AdsUtility::showRewardedVideo();
}

void RewardedVideo::OnCrossClicked() {
  // Runs the game again and hides this component's own object, whereas ClosePanel hides the linked
  // panel and leaves the time scale alone.
  GetEngine().SetTimeScale(1.0);
  Object().SetActive(false);
}

void RewardedVideo::ClosePanel() {
  if (RewardedVideoPanel) RewardedVideoPanel->SetActive(false);
}

bool RewardedVideo::GiveRewardedGrenade(Engine& engine) {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return false;
  const int before = data->Grenade();
  if (auto* panel = engine.FindObjectOfType<GrenadeReward>()) {
    panel->Give_1_Grenade();
  } else if (before < DataManager::kMaxGrenades) {
    // The video was watched: the grenade is not lost because no panel is open.
    data->SetGrenade(before + 1);
  }
  // Comparing the counts also reports false when the limit, or the panel, let no grenade through.
  return data->Grenade() > before;
}

void RewardedVideo::RewardedVideoComplete() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  DataManager* data = DataManager::Instance.Get();
  switch (SettingsKeys::GetIndex.Read(store)) {
    case RewardIndex::FreeCoins:
      MissionCoins::CreditCoins(kFreeCoins);
      for (CoinDisplay* display : engine.FindObjectsOfType<CoinDisplay>()) display->RefreshCoins();
      engine.GetLog().Info("Free coins given");
      ClosePanel();
      break;
    case RewardIndex::DoubleCoins:
      // The mission's score lives on the HUD; without one there is nothing to double.
      if (SceneUIManager* hud = SceneUIManager::instance.Get()) {
        const int score = hud->getTotalScore;
        const int doubled = score * 2;
        if (hud->totalScoreText) hud->totalScoreText->text = std::to_string(doubled);
        MissionCoins::CreditTotalCoins(store, doubled);
        // Success has already passed the score to CreditCoins, so only the difference is added: a
        // score of 300 shows 600 and adds 300 here.
        if (data) data->SetCoins(MissionCoins::Add(data->Coins(), doubled - score));
      }
      engine.GetLog().Info("Double coins");
      ClosePanel();
      break;
    case RewardIndex::Revive:
      // The linked panel is not closed here; Revive_Video hides the HUD's own popup and runs the
      // game again.
      if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->Revive_Video();
      engine.GetLog().Info("Revive Video");
      break;
    case RewardIndex::Grenade:
      GiveRewardedGrenade(engine);
      engine.GetLog().Info("Give Grenade");
      ClosePanel();
      break;
    // An index outside the four kinds grants nothing and leaves the panel open.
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
