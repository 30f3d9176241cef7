/*
 * Runs a carousel of guns: activation parks the others to the right of gun 0, and each change
 * slides one gun out and another in, then redraws lock, price and play button. currentGunSelected
 * and activeGun move together, and buying and equipping act on activeGun. Ownership is held by the
 * DataManager, with isLocked on each gun as a cached copy. Play equips the gun, may wait for an ad
 * overlay, then shows the loading screen and starts a delayed scene change.
 */
#include "menus/GunSelection_ViewPresenter.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/GameNumbers.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "menus/MenuAds.h"
#include "menus/MenuManager.h"
#include "menus/ShopLinks.h"
#include "menus/ShopUi.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Tweens.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {
constexpr const char* kGameplayScene = "Gameplay";
constexpr const char* kChapterScene = "Chapter2";
}  // namespace

// An index outside the list and an empty slot both give nullptr, so callers test the pointer and
// not the index.
Menu_Gun* GunSelection_ViewPresenter::Gun(int index) const {
  if (index < 0 || index > LastIndex()) return nullptr;
  return guns[static_cast<size_t>(index)].Get();
}

// Without a DataManager every gun counts as not owned.
bool GunSelection_ViewPresenter::IsOwned(int gunId) const {
  DataManager* data = DataManager::Instance.Get();
  return data && data->Is_Gun_Unlocked(gunId);
}

// Activation passes 0 seconds to place guns without a visible slide; Gun_Change passes the
// carousel time.
void GunSelection_ViewPresenter::Move(Menu_Gun* gun, const Ref<GameObject>& place, double seconds) const {
  if (!gun || !place) return;
  TweenOptions options;
  options.snap = true;
  GetEngine().System<Tweens>().MoveTo(&gun->Object(), place->Position(), seconds, options);
}

// Changes flag and picture together, so the toggle in OnClick_GunEquip starts from the state the
// player sees.
void GunSelection_ViewPresenter::ShowEquipped(bool equipped) {
  gunEquipped = equipped;
  ShopUi::SetPicture(btn_gunEquip, equipped ? img_equippedSprite : img_equipSprite);
}

void GunSelection_ViewPresenter::Activated() {
  // Starts at 1 because gun 0 goes to the centre further down.
  for (int i = 1; i <= LastIndex(); ++i) Move(Gun(i), rightPosition, 0.0);

  // Stops the repeating call left by an earlier activation; otherwise reopening the screen would
  // add a second tip timer to the first.
  CancelInvoke("ShowTips");
  menuManager = MenuManager::Instance;

  currentGunSelected = 0;
  activeGun = Gun(0);
  ShopUi::SetUsable(btn_previousGun, false);
  ShopUi::SetUsable(btn_nextGun, true);
  ShopUi::SetShown(BuyCoinBtn, false);

  if (Menu_Gun* first = activeGun.Get()) {
    Update_UI(first);
    ShopUi::SetText(text_gunName, first->gunName);
    // Gun 0 is unlocked without asking the DataManager, and the loop below leaves it out.
    first->isLocked = false;
  }
  Log& log = GetEngine().GetLog();
  for (int i = 1; i <= LastIndex(); ++i) {
    Menu_Gun* gun = Gun(i);
    if (!gun) continue;
    // The list position is used as the gun's ID here, while purchases store gun->ID. The two must
    // agree for every gun, or a purchase would unlock a different entry at the next activation.
    gun->isLocked = !IsOwned(i);
    log.Info(gun->gunName + (gun->isLocked ? " is locked" : " is unlocked"));
  }

  ShopUi::SetUsable(btn_gunEquip, true);
  ShopUi::SetShown(img_weaponLock, false);
  Move(activeGun.Get(), centerPosition, 0.0);
  ShowEquipped(false);

  if (!tipsToShow.empty()) {
    // Drawn once per activation, so the tips of one visit come at an even pace. The first appears
    // at once, because the start delay is 0.
    tipsRate_ = GetEngine().GetRandom().Range(kMinTipSeconds, kMaxTipSeconds);
    InvokeRepeating("ShowTips", 0.0, tipsRate_);
  }

  for (int i = 0; i <= LastIndex(); ++i)
    if (!IsOwned(i)) {
      ShopUi::SetShown(economyPopup, true);
      // One gun not owned is enough to bring up the popup, so the search ends at the first.
      break;
    }

  CustomAnalytics::logDesignEvent("Gun_Selection_Screen");
}

void GunSelection_ViewPresenter::Frame() {
  if (changeGun) Update_UI(activeGun.Get());
}

void GunSelection_ViewPresenter::Update_UI(Menu_Gun* gun) {
  if (!gun) return;
  // Moves each bar a share of its remaining distance. With a factor of 5 and a frame of 0.02
  // seconds t is 0.1, so a bar at 0.2 heading for 0.7 goes to 0.25. The cap at 1 makes a long
  // frame land on the value instead of passing it.
  float t = std::min(1.0f, lerpFactor * static_cast<float>(GetTime().deltaTime));
  auto step = [t](const Ref<Image>& bar, float value) {
    if (bar) bar->SetFillAmount(bar->FillAmount() + (value - bar->FillAmount()) * t);
  };
  step(powerFillImage, gun->power);
  step(stabilityFillImage, gun->stability);
  step(zoomFillImage, gun->zoom);
  step(capacityFillImage, gun->capacity);
}

void GunSelection_ViewPresenter::Gun_Change(bool nextGun) {
  if (guns.empty()) return;
  // Fetched before the index moves, since afterwards the same lookup would give the arriving gun.
  Menu_Gun* leaving = Gun(currentGunSelected);
  if (nextGun) {
    ShopUi::SetUsable(btn_previousGun, true);
    Move(leaving, leftPosition, kCarouselSeconds);
    ++currentGunSelected;
    // With four guns the last index is 3: a step from 2 reaches 3 and disables Next. A further
    // call would reach 4 and is set back to 3.
    if (currentGunSelected < LastIndex()) {
      ShopUi::SetUsable(btn_nextGun, true);
    } else {
      ShopUi::SetUsable(btn_nextGun, false);
      currentGunSelected = LastIndex();
    }
    if (Menu_Gun* arriving = Gun(currentGunSelected))
      GetEngine().GetLog().Info("Moving * " + arriving->Object().Name() + " * to center");
  } else {
    ShopUi::SetUsable(btn_nextGun, true);
    Move(leaving, rightPosition, kCarouselSeconds);
    int old = currentGunSelected;
    --currentGunSelected;
    // Tests the index before the step. From 1 the new index is 0 and Previous is disabled; from 0
    // it would be -1 and is put back to 0; from 2 it is 1 and Previous stays usable.
    if (old < 2) {
      currentGunSelected = 0;
      ShopUi::SetUsable(btn_previousGun, false);
    } else {
      ShopUi::SetUsable(btn_previousGun, true);
    }
  }

  Menu_Gun* gun = Gun(currentGunSelected);
  Move(gun, centerPosition, kCarouselSeconds);
  activeGun = gun;
  if (gun) {
    Set_GunLock_Unlock_State(gun->ID);
    ShopUi::SetText(text_gunName, gun->gunName);
  }

  // Lets Frame move the stat bars towards the new gun. The delayed Change_Gun clears the flag
  // again, which ends the updates.
  changeGun = true;
  Invoke("Change_Gun", kStatBarsSeconds);

  // Relies on the cached flag, so whatever changes ownership must update isLocked too. An empty
  // slot counts as not locked.
  bool locked = gun && gun->isLocked;
  ShopUi::SetUsable(btn_gunEquip, !locked);
  ShopUi::SetShown(img_weaponLock, locked);
  ShopUi::SetShown(BuyCoinBtn, locked);
  if (locked) ShopUi::SetShown(text_gunCoinsPrice, true);
  ShopUi::SetShown(playButton, !locked);

  ShowEquipped(false);

  // Set_GunLock_Unlock_State returns early for ID 0, so a price left from a locked neighbour would
  // stay visible without this.
  if (currentGunSelected == 0) {
    ShopUi::SetShown(text_gunCoinsPrice, false);
    ShopUi::SetShown(playButton, true);
  }
}

void GunSelection_ViewPresenter::Change_Gun() { changeGun = false; }

// The parameter is an ID but also serves as the position in guns, which again needs the two to be
// equal.
void GunSelection_ViewPresenter::Set_GunLock_Unlock_State(int gundId) {
  if (gundId == 0) return;
  Menu_Gun* gun = Gun(gundId);
  if (!gun) return;
  if (IsOwned(gundId)) {
    ShopUi::SetShown(text_gunCoinsPrice, false);
  } else {
    ShopUi::SetShown(text_gunCoinsPrice, true);
    ShopUi::SetText(text_gunCoinsPrice, std::to_string(gun->coinsToUnlock));
  }
}

void GunSelection_ViewPresenter::BuyFromCoins() {
  Menu_Gun* gun = activeGun.Get();
  DataManager* data = DataManager::Instance.Get();
  if (!gun || !data) return;
  // Having exactly the price is enough: 500 coins buy a gun costing 500 and leave 0. A refusal
  // returns before any coins or ownership change.
  if (data->Coins() < gun->coinsToUnlock) {
    ShopUi::SetShown(notEnoughCoinsPanel, true);
    ShopUi::SetShown(playButton, false);
    return;
  }
  data->SetCoins(data->Coins() - gun->coinsToUnlock);
  ShopLinks::RefreshTopBar();
  OnClick_GunPurchase(gun);
  ShopUi::SetShown(playButton, true);
}

// Takes no coins itself; BuyFromCoins has already deducted them when it calls this.
void GunSelection_ViewPresenter::OnClick_GunPurchase(Menu_Gun* gun) {
  if (!gun) return;
  GetEngine().GetLog().Info("Gun purchased : " + gun->gunName);
  // The cached flag is updated along with the store, so returning to this gun shows it unlocked
  // without waiting for the next activation.
  gun->isLocked = false;
  if (DataManager* data = DataManager::Instance.Get()) data->Unlock_Gun(gun->ID);
  ShopUi::SetShown(BuyCoinBtn, false);
  ShopUi::SetShown(text_gunCoinsPrice, false);
  ShopUi::SetShown(img_weaponLock, false);
  ShopUi::SetUsable(btn_gunEquip, true);
}

void GunSelection_ViewPresenter::OnClick_GunEquip() {
  Menu_Gun* gun = activeGun.Get();
  if (!gun) return;
  int selected = gun->ID;
  if (DataManager* data = DataManager::Instance.Get()) {
    data->SetGun_Selected(gun->ID);
    // Read back only for the log line, which thus shows what the DataManager holds. Without a
    // DataManager the gun's own ID is logged.
    selected = data->Gun_Selected();
  }
  Constants::gunSelected = gun->ID;
  GetEngine().GetLog().Info("Selected Gun : " + std::to_string(selected));

  ShowEquipped(!gunEquipped);
  ShopUi::SetShown(playButton, gunEquipped);
}

void GunSelection_ViewPresenter::OnClick_PlayGunSelection() {
  if (Constants::nextButtonPressed) Constants::nextButtonPressed = false;
  OnClick_GunEquip();

  // Both paths end in CallBack_AD_Loading: directly, or when the overlay calls back. The return
  // below keeps the direct call from starting the scene change a second time.
  if (RemoteValues::Instance().getRemoteValue("Mid1").LongValue() == 1) {
    MenuAds::HideNative(MenuAds::kNativePlacement);
    // The overlay keeps its callback; by the time it closes this screen may be gone.
    MenuAds::OpenAdLoadingOverlay([self = Ref<GunSelection_ViewPresenter>(this)] {
      if (self) self->CallBack_AD_Loading();
    });
    return;
  }
  CallBack_AD_Loading();
}

void GunSelection_ViewPresenter::CallBack_AD_Loading() {
  // Prefers the reference taken on activation and falls back to the current instance. With
  // neither, the loading screen is skipped but the scene change still starts.
  MenuManager* menu = menuManager ? menuManager.Get() : MenuManager::Instance.Get();
  if (menu) ShopUi::SetShown(menu->loadingScreen, true);
  CustomAnalytics::logDesignEvent("Gun_Slectn_Play_Btn_Clik_" + (activeGun ? activeGun->gunName : std::string()));
  MenuAds::ShowNative(menu ? menu->nativeAD_MainMenu_GB.Get() : nullptr, MenuAds::kNativePlacement);
  MenuAds::ShowBigBanner(kBigBannerPlacement);
  MenuAds::ShowInterstitial(kInterstitialPlacement);
  StartRoutine(Change_GameScene());
}

// Reads the mode after the wait, so a change made during the delay still counts. Chapter1 is
// tested first and loads the gameplay scene; other modes from 1 to Mode::Last load the chapter
// scene, and a value outside these loads nothing.
Routine GunSelection_ViewPresenter::Change_GameScene() {
  co_await WaitForSeconds(kSceneChangeDelay);
  int mode = Constants::modeSelection_Index;
  if (mode == Mode::Chapter1) {
    GetEngine().LoadSceneAsync(kGameplayScene);
    CustomAnalytics::logDesignEvent("Loading_Enabled_Before_GamePlay");
  } else if (mode >= 1 && mode <= Mode::Last) {
    GetEngine().LoadSceneAsync(kChapterScene);
    CustomAnalytics::logDesignEvent("Loading_Enabled_Before_Chapter2");
  }
}

void GunSelection_ViewPresenter::ShowTips() {
  // Checked here as well as in Activated, because this method is also bound by name and can be
  // called without the timer.
  if (tipsToShow.empty()) return;
  // The upper bound is exclusive, so the last tip is never drawn; with one tip, entry 0 shows.
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(tipsToShow.size()) - 1);
  ShopUi::SetText(text_tips, tipsToShow[static_cast<size_t>(i)]);
}

void GunSelection_ViewPresenter::Grenade_RewardedVideo() {
  // Stored before the popup opens, so the grenade choice is already on record for whatever the
  // popup starts.
  SettingsKeys::GetIndex.Write(GetEngine().Store(), kGetIndexGrenade);
  ShopUi::SetShown(rewardedPopup, true);
}

// "ShowTips" and "Change_Gun" are also the strings passed to the timer calls above, so a rename
// has to cover both places.
void GunSelection_ViewPresenter::Reflect(TypeBuilder<GunSelection_ViewPresenter>& b) {
  using P = GunSelection_ViewPresenter;
  b.Field("rewardedPopup", &P::rewardedPopup)
      .Field("BuyCoinBtn", &P::BuyCoinBtn)
      .Field("guns", &P::guns)
      .Field("powerFillImage", &P::powerFillImage)
      .Field("stabilityFillImage", &P::stabilityFillImage)
      .Field("zoomFillImage", &P::zoomFillImage)
      .Field("capacityFillImage", &P::capacityFillImage)
      .Field("text_gunName", &P::text_gunName)
      .Field("text_tips", &P::text_tips)
      .Field("notEnoughCoinsPanel", &P::notEnoughCoinsPanel)
      .Field("playButton", &P::playButton)
      .Field("img_weaponLock", &P::img_weaponLock)
      .Field("img_equippedSprite", &P::img_equippedSprite)
      .Field("img_equipSprite", &P::img_equipSprite)
      .Field("text_gunCoinsPrice", &P::text_gunCoinsPrice)
      .Field("lerpFactor", &P::lerpFactor)
      .Field("btn_nextGun", &P::btn_nextGun)
      .Field("btn_previousGun", &P::btn_previousGun)
      .Field("btn_gunEquip", &P::btn_gunEquip)
      .Field("centerPosition", &P::centerPosition)
      .Field("leftPosition", &P::leftPosition)
      .Field("rightPosition", &P::rightPosition)
      .Field("tipsToShow", &P::tipsToShow)
      .Field("economyPopup", &P::economyPopup)
      .Op("Gun_Change", &P::Gun_Change)
      .Op("BuyFromCoins", &P::BuyFromCoins)
      .Op("OnClick_GunEquip", &P::OnClick_GunEquip)
      .Op("OnClick_PlayGunSelection", &P::OnClick_PlayGunSelection)
      .Op("Grenade_RewardedVideo", &P::Grenade_RewardedVideo)
      .Op("OnClick_GunPurchase", &P::OnClick_GunPurchase)
      .Op("Set_GunLock_Unlock_State", &P::Set_GunLock_Unlock_State)
      .Op("ShowTips", &P::ShowTips)
      .Op("Change_Gun", &P::Change_Gun)
      .Op("CallBack_AD_Loading", &P::CallBack_AD_Loading)
      .Op("Change_GameScene", &P::Change_GameScene);
}

}  // namespace hedgerow
