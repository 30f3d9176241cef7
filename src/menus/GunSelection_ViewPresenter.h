#pragma once
#include <string>
#include <vector>

#include "core/GameNumbers.h"
#include "menus/Menu_Gun.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hedgerow {

class MenuManager;

// The gun screen of the menu scene: a carousel of guns with four stat bars, purchase with coins,
// equipping, the rotating tips, the rewarded grenade, and play, which loads the chosen mode's
// gameplay scene. Fields live one scene; every activation starts the carousel again at entry 0.
class GunSelection_ViewPresenter : public Component {
 public:
  // Seconds a carousel move takes; the stat bars keep moving for kStatBarsSeconds after a step.
  static constexpr double kCarouselSeconds = 0.4;
  static constexpr double kStatBarsSeconds = 1.0;
  // Game seconds between play and the start of the scene load.
  static constexpr double kSceneChangeDelay = 1.0;
  // Tips change every r seconds, r drawn per activation from this range.
  static constexpr float kMinTipSeconds = 2.0f, kMaxTipSeconds = 4.0f;
  static constexpr int kGetIndexGrenade = 3;
  static constexpr int kBigBannerPlacement = AdPlacement::MenuBigBanner;
  static constexpr int kInterstitialPlacement = AdPlacement::MenuInterstitial;

  Ref<GameObject> rewardedPopup;
  Ref<GameObject> BuyCoinBtn;
  // Entry i carries ID i; entry 0 is the gun every player owns.
  std::vector<Ref<Menu_Gun>> guns;
  Ref<Image> powerFillImage;
  Ref<Image> stabilityFillImage;
  Ref<Image> zoomFillImage;
  Ref<Image> capacityFillImage;
  Ref<Text> text_gunName;
  Ref<Text> text_tips;
  Ref<GameObject> notEnoughCoinsPanel;
  Ref<GameObject> playButton;
  Ref<GameObject> img_weaponLock;
  std::string img_equippedSprite;
  std::string img_equipSprite;
  Ref<Text> text_gunCoinsPrice;
  float lerpFactor = 3.0f;
  Ref<Button> btn_nextGun;
  Ref<Button> btn_previousGun;
  Ref<Button> btn_gunEquip;
  Ref<GameObject> centerPosition;  // shown
  Ref<GameObject> leftPosition;    // passed
  Ref<GameObject> rightPosition;   // waiting
  std::vector<std::string> tipsToShow;
  Ref<GameObject> economyPopup;

  void Activated() override;
  void Frame() override;

  // Button handlers.
  void Gun_Change(bool nextGun);
  void BuyFromCoins();
  void OnClick_GunEquip();
  void OnClick_PlayGunSelection();
  void Grenade_RewardedVideo();

  // Makes the gun owned and the screen show it so.
  void OnClick_GunPurchase(Menu_Gun* gun);
  void Set_GunLock_Unlock_State(int gundId);
  // One step of the stat bars toward the gun's values.
  void Update_UI(Menu_Gun* gun);
  void ShowTips();
  void Change_Gun();
  // The ad-loading overlay's closing action after play, or run at once.
  void CallBack_AD_Loading();
  Routine Change_GameScene();

  // State for the runner and tests.
  Menu_Gun* ActiveGun() const { return activeGun.Get(); }
  int CurrentGunSelected() const { return currentGunSelected; }
  bool IsChangingGun() const { return changeGun; }
  bool IsGunEquipped() const { return gunEquipped; }
  // The repeat of the tips, drawn on the last activation.
  double TipsRate() const { return tipsRate_; }

  static void Reflect(TypeBuilder<GunSelection_ViewPresenter>& b);

 private:
  Menu_Gun* Gun(int index) const;
  int LastIndex() const { return static_cast<int>(guns.size()) - 1; }
  bool IsOwned(int gunId) const;
  void Move(Menu_Gun* gun, const Ref<GameObject>& place, double seconds) const;
  void ShowEquipped(bool equipped);

  Ref<Menu_Gun> activeGun;
  bool changeGun = false;
  bool gunEquipped = false;
  Ref<MenuManager> menuManager;
  int currentGunSelected = 0;
  double tipsRate_ = 0.0;
};

}  // namespace hedgerow
