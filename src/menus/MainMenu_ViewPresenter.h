#pragma once
#include <string>

#include "core/RewardListener.h"
#include "mission/CoinDisplay.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class MenuManager;
class Text;

// The main menu panel: play, links, the free-coins video and the exit panel. Lives one scene;
// only the first panel of a scene registers, a second one destroys itself.
class MainMenu_ViewPresenter : public Component, public RewardListener, public CoinDisplay {
 public:
  // The one live main menu; the rewarded-video flow credits free coins through it.
  static inline Ref<MainMenu_ViewPresenter> instance;

  static constexpr const char* kStoreDetailsLink = "market://details?id=";
  static constexpr int kFreeCoinsReward = 1000;

  Ref<GameObject> rewardedPopup;
  Ref<GameObject> claimRewardPopup;
  Ref<Text> coinsText;
  Ref<GameObject> trailParticles;
  Ref<GameObject> exitPanelObject;
  Ref<GameObject> back_button;  // always hidden
  Ref<GameObject> MoreGamesPopup;
  Ref<GameObject> nativeAdObject;

  void FirstFrame() override;
  void Activated() override;
  void Deactivated() override;
  void Frame() override;
  void Destroyed() override;
  void TakeReward(int kind) override;

  void OnClick_Play();
  void watchVideo();
  void Show_FreeCoinsVideo();
  void OnCoinClaimReward();
  void OnClick_RateUs();
  void OnClick_MoreGames();
  void GameClicked(std::string id);
  void OnClick_LinkIcons(std::string s);
  void Play_Trail_Particles();
  void Quit();

  // Puts the stored balance on the panel's coin label.
  void ShowCoins();
  void RefreshCoins() override { ShowCoins(); }

  // The ads of the main menu once the ad-loading overlay is out of the way.
  void ShowAds();
  void PlayButton_Ad_CallBack();

  static void Reflect(TypeBuilder<MainMenu_ViewPresenter>& b);

 private:
  // Registers this panel, or destroys it when another is already registered; false then.
  bool Singleton();
  void OpenUrl(const std::string& url);

  Ref<MenuManager> menuManager;
};

}  // namespace hedgerow
