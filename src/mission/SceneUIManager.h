#pragma once
#include <string>
#include <vector>

#include "core/GameNumbers.h"
#include "core/RewardListener.h"
#include "mission/AmbianceSettings.h"
#include "mission/MissionFieldTraits.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class AdsManager;
class Button;
class FPSPlayer;
class Image;
class Light;
class Text;
class Toggle;

// The mission controller of the gameplay scene: starts the mission behind its objective dialog
// with the level's look, keeps the kill counter, runs the outcome (coins, unlock, result screen
// with counting numbers, or the failure screen), handles every dialog button, and grants the
// rewarded-video rewards and the weapon claim. Fields live one scene; coins and progress go to
// the store; the mission counters are the shared game state.
class SceneUIManager : public Component, public RewardListener {
 public:
  // Outcome arithmetic.
  static constexpr int kCoinsPerKill = 100;
  static constexpr int kCoinsPerHeadShot = 10;
  static constexpr int kCounterStep = 10;
  static constexpr double kCounterTick = 0.1;     // real seconds between ticks
  static constexpr double kCounterDelay = 1.5;    // real seconds before a count starts
  static constexpr double kDialogDelay = 2.0;     // game seconds from the end to the dialog
  static constexpr double kFreezeDelay = 3.0;     // game seconds from the dialog to the freeze
  static constexpr double kHeadShotBanner = 3.0;  // game seconds the head-shot image stays
  static constexpr double kBannerDelay = 1.0;     // game seconds before the small banner returns
  // Rewarded videos.
  static constexpr int kDoubleCoinsPerKill = 210;
  static constexpr int kDoubleCoinsPerHeadShot = 20;
  static constexpr int kWatchedCoinsPerKill = 105;
  static constexpr int kWatchedCoinsPerHeadShot = 10;
  // Look sensitivity of the scope zoom.
  static constexpr float kZoomedLookSensitivity = 0.01f;
  static constexpr float kLookSensitivity = 0.16f;

  // Weapon-claim pop-up.
  Ref<GameObject> claimWeaponPopup;
  Ref<Text> descriptionText;
  Ref<GameObject> cancel_Button;
  Ref<GameObject> watchVideo_Button;
  Ref<GameObject> continue_Button;
  std::vector<Ref<Image>> weaponImages;
  std::vector<bool> isClaimWeaponLevel;  // by level index
  int whichWeaponTo_Claim = 6;
  Ref<Component> player_weapons_script;  // the weapon inventory (PlayerWeapons), see WeaponInventory

  Ref<GameObject> gameCompleteStars;
  Ref<Toggle> autoFire;
  Ref<GameObject> nightModeEffect;
  Ref<GameObject> nightMode_BTN;
  Ref<FPSPlayer> fPSPlayer;        // the on-foot player; the level set-up moves it off a vehicle
  Ref<Component> smoothMouseLook;  // the look component (SmoothMouseLook), see LookControl
  Ref<GameObject> mirrorEffect;
  Ref<GameObject> ad_Loading;  // carries the ad-loading overlay
  Ref<GameObject> rain;
  Ref<GameObject> rewardedPopupRevive;
  Ref<Component> playerControlsPanel;  // PlayerControls_ViewPresenter; its armour bar is the rules'
  Ref<GameObject> zoomSlider;
  Ref<GameObject> zoomImage;
  Ref<Text> killCounterText;
  Ref<GameObject> pauseDialogue;
  Ref<GameObject> gameOverDialogue;
  Ref<GameObject> gameCompleteDialogue;
  Ref<GameObject> objectiveDialogue;
  Ref<GameObject> doubleCoinsDialog;
  static inline Ref<SceneUIManager> instance;  // reads empty once its scene is gone
  Ref<GameObject> headshotImage;
  Ref<GameObject> fireButtonRocketLauncher;  // its first child holds the rocket count label
  Ref<Button> autoShootFireButton;           // its event trigger fires while held
  Ref<Text> totalKillText;
  Ref<Text> totalHeadShotsText;
  Ref<Text> totalScoreText;
  Ref<Text> totalKillCollonText;
  Ref<Text> totalHeadShotsCollonText;
  Ref<GameObject> loading;
  Ref<GameObject> minimapCanvas;
  std::vector<std::string> tips;  // English source texts
  Ref<Text> tipsText;
  Ref<Text> loadingText;
  Ref<GameObject> tutorialWindow;
  bool reviveCalled = false;  // the player declined the revive offer; the rules read it
  Ref<GameObject> targetDistanceIndicator;
  Ref<Text> distanceText;
  Ref<FPSPlayer> fpsPlayer;  // whose autoFire this component sets
  AmbianceSettings dayAmbiance;
  AmbianceSettings nightAmbiance;
  AmbianceSettings zombieModeAmbience;
  AmbianceSettings nightModeAmbience;
  Ref<Light> sceneDirectionalLight;
  int getTotalScore = 0;  // score of the last completed mission
  Ref<GameObject> nativeAdObject;

  void Created() override;
  void FirstFrame() override;
  void Frame() override;
  void Destroyed() override;
  void TakeReward(int kind) override;

  // Outcome
  void GameComplete();
  void GameOver();
  Routine waitForDialogue(int i);  // 1 success, 0 failure
  void GameCompleteStarsAndCounter();
  Routine TextCounter(Ref<Text> text, float timeStart, int cash);

  // Small operations of the HUD
  void HeadShot();
  void TimeScaleChange(float time);
  void Mute(Toggle* muteToggle);
  void EnableNightMode();
  void AutoFire(Toggle* isAutoFire);
  void ZoomSmooth(bool value);
  void ZoomSliderActive(bool t);
  void FireButtonRL(bool t);
  void showTargetDistanceIndicator(bool t);
  void TransParent(bool t);
  void ShowBigBanner();
  void HideBigBanner();
  void SkipTutorial();
  void Pause_Ad_Callback();
  void ShowInitWithIndex(int index);
  void waitToLoadNextLevel();
  void Update_Text();
  void Change_Language(const std::string& language);

  // Dialog buttons, told apart by the name of the button's object.
  void ButtonPressed(Button* b);

  // Rewards, revive and weapon claim
  void Show_RewardedVideo_ReviewVideo();
  void Show_RewardedVideo_DoubleCoins();
  void Revive_Video();
  void Double_Coins();
  void Later(bool gameOver);
  void AdMediator_onRewardedVideoAdCompletedEvent();
  void OpenClaimWeaponPopup();
  void WatchVideoToClaim_Weapon();
  void ClaimWeapon();

  static void Reflect(TypeBuilder<SceneUIManager>& b);

 private:
  void StartMission();
  void ApplyLevelLook();
  void ApplyModeLook();
  void ApplyLook(const AmbianceSettings& look);
  void ShowTip();
  void LogEvent(const std::string& suffix, bool freeModeWords = true);
  void Success();
  void Failure();
  void Unlock();
  void OpenAdLoading(bool withCounters);
  void SetRocketLauncherCrosshair(bool shown);
  void LoadMenuInBackground();
  std::string Translate(const std::string& key) const;
  AdsManager* Ads() const;

  Routine HideHeadShotLater();
  Routine ShowSmallBannerLater();

  int totalscore = 0;  // the same score, for the counting numbers
};

}  // namespace hedgerow
