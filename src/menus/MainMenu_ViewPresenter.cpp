/*
 * Runs the first menu panel: its ads, the coin balance, the free-coins video, the store links and
 * the way on to mode selection. One instance at a time registers as listener for the free-coins
 * reward, and a video started by watchVideo comes back through TakeReward to OnCoinClaimReward,
 * which credits the coins and refreshes both balances. The ad steps at start and on play run
 * either at once or when the ad-loading overlay calls back, depending on a remote value. The
 * overlay's callbacks hold a Ref and test it, as the panel may be gone by then.
 */
#include "menus/MainMenu_ViewPresenter.h"

#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "menus/MenuAds.h"
#include "menus/MenuManager.h"
#include "menus/TopPanel_ViewPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {

// Ad placements of the main menu.
constexpr int kExitInterstitial = 0;
constexpr int kPlayInterstitial = 1;
constexpr int kMainMenuBanner = 1;
constexpr int kMenuBanner = 2;
constexpr int kGameplayNative = 9;

}  // namespace

void MainMenu_ViewPresenter::Reflect(TypeBuilder<MainMenu_ViewPresenter>& b) {
  b.Field("rewardedPopup", &MainMenu_ViewPresenter::rewardedPopup)
      .Field("claimRewardPopup", &MainMenu_ViewPresenter::claimRewardPopup)
      .Field("coinsText", &MainMenu_ViewPresenter::coinsText)
      .Field("trailParticles", &MainMenu_ViewPresenter::trailParticles)
      .Field("exitPanelObject", &MainMenu_ViewPresenter::exitPanelObject)
      .Field("back_button", &MainMenu_ViewPresenter::back_button)
      .Field("MoreGamesPopup", &MainMenu_ViewPresenter::MoreGamesPopup)
      .Field("nativeAdObject", &MainMenu_ViewPresenter::nativeAdObject)
      .Op("OnClick_Play", &MainMenu_ViewPresenter::OnClick_Play)
      .Op("watchVideo", &MainMenu_ViewPresenter::watchVideo)
      .Op("Show_FreeCoinsVideo", &MainMenu_ViewPresenter::Show_FreeCoinsVideo)
      .Op("OnCoinClaimReward", &MainMenu_ViewPresenter::OnCoinClaimReward)
      .Op("OnClick_RateUs", &MainMenu_ViewPresenter::OnClick_RateUs)
      .Op("OnClick_MoreGames", &MainMenu_ViewPresenter::OnClick_MoreGames)
      .Op("GameClicked", &MainMenu_ViewPresenter::GameClicked)
      .Op("OnClick_LinkIcons", &MainMenu_ViewPresenter::OnClick_LinkIcons)
      .Op("Play_Trail_Particles", &MainMenu_ViewPresenter::Play_Trail_Particles)
      .Op("Quit", &MainMenu_ViewPresenter::Quit)
      .Op("ShowAds", &MainMenu_ViewPresenter::ShowAds)
      .Op("PlayButton_Ad_CallBack", &MainMenu_ViewPresenter::PlayButton_Ad_CallBack);
}

// The first panel stays. A later one destroys its own object and returns false, and the caller
// must then stop. Calling it again on the registered panel is harmless: it registers the same
// listener once more.
bool MainMenu_ViewPresenter::Singleton() {
  if (instance && instance.Get() != this) {
    GetEngine().Destroy(&Object());
    return false;
  }
  instance = this;
  // The rewarded-video flow in core reaches the menu only as its listener.
  AdsManager::SetRewardListener(AdsManager::MODE_FREECOINS, this);
  return true;
}

void MainMenu_ViewPresenter::Destroyed() {
  // A duplicate removed by Singleton also ends here. Without this test it would clear the instance
  // and the listener of the panel that stays.
  if (instance.Get() != this) return;
  instance.Reset();
  // Checked apart from the instance, so a listener that someone else has registered since is not
  // removed.
  if (AdsManager::RewardListenerFor(AdsManager::MODE_FREECOINS) == this)
    AdsManager::SetRewardListener(AdsManager::MODE_FREECOINS, nullptr);
}

void MainMenu_ViewPresenter::TakeReward(int kind) {
  // Rewards of any other kind are ignored here.
  if (kind == AdsManager::MODE_FREECOINS) OnCoinClaimReward();
}

void MainMenu_ViewPresenter::FirstFrame() {
  // A panel that is about to go away shows no ads of its own.
  if (!Singleton()) return;
  if (RemoteValues::Instance().getRemoteValue("Loading1").LongValue() == 1) {
    Ref<MainMenu_ViewPresenter> self(this);
    MenuAds::OpenAdLoadingOverlay([self] {
      if (self) self->ShowAds();
    });
  } else {
    ShowAds();
  }
}

// Ads left over from another screen are hidden before this panel's own are requested, so the order
// matters. The native ad is placed at nativeAdObject.
void MainMenu_ViewPresenter::ShowAds() {
  MenuAds::HideBanner();
  MenuAds::HideNative(MenuAds::kNativePlacement);
  MenuAds::HideNative(kGameplayNative);
  MenuAds::ShowNative(nativeAdObject.Get(), MenuAds::kNativePlacement);
  MenuAds::ShowBanner(kMainMenuBanner);
}

void MainMenu_ViewPresenter::Activated() {
  SetActive(back_button, false);
  if (!menuManager) {
    menuManager = MenuManager::Instance;
    if (menuManager && menuManager->TopPanel) SetActive(menuManager->TopPanel->backButton, false);
  } else {
    menuManager = MenuManager::Instance;
  }
  SettingsStore& store = GetEngine().Store();
  // Only marks the first visit as done; no coins are added here.
  if (SettingsKeys::First_Time_Coins.Read(store) == 0) SettingsKeys::First_Time_Coins.Write(store, 1);
  // The label comes from the scene with no balance of its own; a returning player has coins.
  ShowCoins();
}

// Without a DataManager the label keeps its present text.
void MainMenu_ViewPresenter::ShowCoins() {
  DataManager* data = DataManager::Instance.Get();
  if (coinsText && data) coinsText->text = std::to_string(data->Coins());
}

void MainMenu_ViewPresenter::Deactivated() {
  // Gives the top bar its back button again for the panel that follows, since Activated hides it
  // while the main menu is open.
  if (menuManager && menuManager->TopPanel) SetActive(menuManager->TopPanel->backButton, true);
  AdsUtility::hideBigBanner();
}

void MainMenu_ViewPresenter::Frame() {
  // Reacts to the release of the key, so holding it down does not ask for an interstitial on every
  // frame.
  if (!GetEngine().System<Input>().GetKeyUp(Key::Back)) return;
  SetActive(exitPanelObject, true);
  MenuAds::ShowInterstitial(kExitInterstitial);
}

void MainMenu_ViewPresenter::Quit() { GetEngine().GetServices().Application().Quit(); }

void MainMenu_ViewPresenter::OnClick_Play() {
  if (RemoteValues::Instance().getRemoteValue("MainMenu").LongValue() == 1) {
    MenuAds::HideBanner();
    MenuAds::HideNative(MenuAds::kNativePlacement);
    MenuAds::HideNative(kGameplayNative);
    Ref<MainMenu_ViewPresenter> self(this);
    // The panel switch below does not wait for this callback. The panel is deactivated there, not
    // destroyed, so the Ref normally still holds when the overlay closes.
    MenuAds::OpenAdLoadingOverlay([self] {
      if (self) self->PlayButton_Ad_CallBack();
    });
  } else {
    PlayButton_Ad_CallBack();
  }

  if (MenuManager* menu = MenuManager::Instance.Get()) {
    SetActive(menu->_modeSelection, true);
    // Pushed before the panel is switched off, so that going back from mode selection can pop and
    // show it.
    menu->PushMenu(&Object());
  }
  Object().SetActive(false);

  CustomAnalytics::logDesignEvent("Main_Menu_Play_Button_Clicked");
}

// Shows the native ad again because the overlay route of OnClick_Play has hidden it.
void MainMenu_ViewPresenter::PlayButton_Ad_CallBack() {
  MenuAds::ShowInterstitial(kPlayInterstitial);
  MenuAds::ShowBanner(kMenuBanner);
  MenuAds::ShowNative(nativeAdObject.Get(), MenuAds::kNativePlacement);
}

void MainMenu_ViewPresenter::Show_FreeCoinsVideo() {
  // Written before the popup opens, so anything that reads the index as the popup appears already
  // finds 0.
  SettingsKeys::GetIndex.Write(GetEngine().Store(), 0);
  SetActive(rewardedPopup, true);
}

void MainMenu_ViewPresenter::watchVideo() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), 0);
  AdsManager* ads = AdsManager::Instance.Get();
  // Without a manager nothing would consume the pending kind, and a later video would grant it.
  if (!ads) return;
  // The kind must be set before the video is requested, because it decides which reward is granted
  // and so whether TakeReward credits coins.
  AdsManager::CURRMODE = AdsManager::MODE_FREECOINS;
  ads->ShowRewarded();
}

void MainMenu_ViewPresenter::OnCoinClaimReward() {
  DataManager* data = DataManager::Instance.Get();
  // Leaves before the popup is closed, so the claim stays on screen when nothing was credited.
  if (!data) {
    GetEngine().GetLog().Warning("MainMenu: no DataManager in the scene, free coins not credited");
    return;
  }
  data->SetCoins(data->Coins() + kFreeCoinsReward);
  // Read back from DataManager instead of reusing the sum, so the label shows the balance that is
  // really held.
  if (coinsText) coinsText->text = std::to_string(data->Coins());
  // The top bar shows the same balance and would otherwise lag behind until the next refresh.
  MenuManager* menu = menuManager ? menuManager.Get() : MenuManager::Instance.Get();
  if (menu && menu->TopPanel) menu->TopPanel->Update_Top_Panel();
  SetActive(claimRewardPopup, false);
}

void MainMenu_ViewPresenter::OpenUrl(const std::string& url) { GetEngine().GetServices().Application().OpenUrl(url); }

void MainMenu_ViewPresenter::OnClick_RateUs() {
  OpenUrl(kStoreDetailsLink + GetEngine().GetServices().Application().Identifier());
}

void MainMenu_ViewPresenter::OnClick_MoreGames() { SetActive(MoreGamesPopup, true); }

// Takes an application identifier and appends it to the store link, as OnClick_RateUs does with
// this game's own. OnClick_LinkIcons expects a complete address instead.
void MainMenu_ViewPresenter::GameClicked(std::string id) { OpenUrl(kStoreDetailsLink + id); }

void MainMenu_ViewPresenter::OnClick_LinkIcons(std::string s) { OpenUrl(s); }

void MainMenu_ViewPresenter::Play_Trail_Particles() { SetActive(trailParticles, true); }

}  // namespace hedgerow
