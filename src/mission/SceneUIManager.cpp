/*
 * Drives the mission HUD from the objective dialog to the result screen. StartMission resets the
 * shared counters, applies the level's look and then the mode's, and keeps the game frozen until
 * "Ok". GameComplete and GameOver start waitForDialogue, which shows Success or Failure after a
 * delay and leaves the game frozen. The chosen mode, the level and the kill counts live in
 * Constants, coins go through MissionCoins, and ads go through a facade that may be absent.
 * Rewards return through TakeReward or from a RewardedVideo panel.
 */
#include "mission/SceneUIManager.h"

#include "audio/AudioManager.h"
#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/Constants.h"
#include "core/CoreRuntime.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/GameNumbers.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "language/LanguageSwitch.h"
#include "mission/LookControl.h"
#include "mission/MissionCoins.h"
#include "mission/MissionEventNames.h"
#include "mission/WeaponInventory.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/NpcAI.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/RocketLauncher.h"
#include "startup/FakeLoadingAdHandler.h"

namespace hedgerow {

namespace {

// Compared with Constants::levelSelected, where 0 is the first level, so the rain falls in the
// second.
constexpr int kRainLevel = 1;
constexpr int kGlassesTipLevel = 10;  // "Next" shows the glasses tip from this level index on
constexpr double kNextHideBigBannerDelay = 1.5;
constexpr double kHomeHideBigBannerDelay = 2.0;

const char* const kMenuScene = "MainMenu";
const char* const kLoadingKey = "Loading";
const char* const kGlassesTip = "Use special glasses to see hidden enemies...";
// Tips that the phrase table translates; any other tip is shown as the scene wrote it.
const char* const kTranslatedTips[] = {
    "Take head shots to earn maximum coins...",
    "Buy high specs weapons to save yourself...",
    kGlassesTip,
};
const char* const kCounterPrefix = ":  ";
const char* const kClaimedText = "Congratulations! You Have Claimed This Gun.";
// Chapters whose weapon inventory is set up again at once for a claimed gun.
constexpr int kClaimEquipsAtOnce[] = {0, 1, 5, 6, 7};

// Labels are optional in a scene; an unassigned one is skipped, so callers need no check of their
// own.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Only the exact value 1 switches a feature on; 0 and 2 both leave it off.
bool RemoteSwitchOn(const char* key) { return RemoteValues::Instance().getRemoteValue(key).LongValue() == 1; }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void SceneUIManager::Created() {
  // The newest HUD takes over the reference and both reward kinds from an earlier one, which is
  // why Destroyed checks who holds them before it clears anything.
  instance = this;
  CoreRuntime::Attach(GetEngine());
  AdsManager::SetRewardListener(AdsManager::MODE_DOUBLE_COINS, this);
  AdsManager::SetRewardListener(AdsManager::MODE_REVIVE, this);
}

void SceneUIManager::Destroyed() {
  // A later HUD may have taken the rewards over; those stay.
  if (instance.Get() != this) return;
  // Each kind is tested separately, since another object may have taken over just one of them.
  for (int kind : {AdsManager::MODE_DOUBLE_COINS, AdsManager::MODE_REVIVE})
    if (AdsManager::RewardListenerFor(kind) == this) AdsManager::SetRewardListener(kind, nullptr);
}

void SceneUIManager::TakeReward(int kind) {
  // Answers the two kinds registered in Created; a call with another kind does nothing.
  if (kind == AdsManager::MODE_DOUBLE_COINS) Double_Coins();
  if (kind == AdsManager::MODE_REVIVE) Revive_Video();
}

void SceneUIManager::FirstFrame() { StartMission(); }

void SceneUIManager::StartMission() {
  // The order matters below: the stored language comes before the translated texts, and the
  // level's look comes before the mode's, which overwrites parts of it.
  Engine& engine = GetEngine();
  const int mode = Constants::modeSelection_Index;
  const int level = Constants::levelSelected;
  AdsManager* ads = Ads();

  if (Mode::IsFree(mode)) SetText(killCounterText, "0");  // no kill total in these modes
  if (mode != Mode::Night) SetActive(nightMode_BTN, false);
  if (ads) {
    // Takes down what is still on screen before this mission's own ads are requested.
    ads->HideNativeAds(AdPlacement::MenuNative);
    ads->HideNativeAds(AdPlacement::GameplayNative);
    ads->HideBanner();
  }
  reviveCalled = false;
  SetActive(objectiveDialogue, true);
  // Level 0 is left out because SkipTutorial, called further down for that level, requests the
  // same two ads.
  if (level > 0 && ads) {
    ads->ShowBigBanner(AdPlacement::GameplayBigBanner);
    ads->ShowNativeAds(nativeAdObject.Get(), AdPlacement::GameplayNative);
  }
  engine.SetTimeScale(0.0);  // until the objective dialog's "Ok"
  // These counters are static and outlive the scene. Without the reset, a restarted mission would
  // begin with the last one's kills and Success would pay for them again.
  Constants::killCounter = 0;
  Constants::headShotCounter = 0;
  SetActive(pauseDialogue, false);
  SetActive(gameCompleteDialogue, false);
  SetActive(gameOverDialogue, false);
  if (level == 0) {
    SetActive(tutorialWindow, false);
    AdsUtility::hideBigBanner();
    SkipTutorial();
  }
  // With an autoFire toggle linked, the AutoFire call below switches this trigger on again,
  // because the toggle is first set to off.
  if (autoShootFireButton)
    if (auto* trigger = autoShootFireButton->GetComponent<EventTrigger>()) trigger->SetEnabled(false);
  // Has to precede ShowTip and the loading label, which are translated once, in the language
  // current at that moment.
  LanguageSwitch::ApplyStored(engine, [this](const std::string& language) { Change_Language(language); });
  ShowTip();
  SetText(loadingText, Translate(kLoadingKey));
  SetActive(loading, false);
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayBgSound();
  if (level == kRainLevel) SetActive(rain, true);
  ApplyLevelLook();
  ApplyModeLook();
  if (Toggle* toggle = autoFire.Get()) {
    toggle->SetIsOn(false);
    // The direct call brings the player, the fire button and its trigger in line with the toggle,
    // whether or not SetIsOn raises a change event.
    AutoFire(toggle);
  }
  // A level past the end of the flags is a scene error; it simply offers no claim.
  if (level >= 0 && static_cast<size_t>(level) < isClaimWeaponLevel.size() && isClaimWeaponLevel[level])
    OpenClaimWeaponPopup();
}

void SceneUIManager::ShowTip() {
  if (!tipsText) return;
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(tips.size()));
  // The bounds check covers an empty tip list, for which the label is simply cleared.
  std::string tip = static_cast<size_t>(i) < tips.size() ? tips[i] : std::string();
  // The English tip is itself the key of the phrase table, so it must match character by
  // character; a tip reworded in the scene is shown untranslated.
  for (const char* translated : kTranslatedTips)
    if (tip == translated) tip = Translate(tip);
  tipsText->text = tip;
}

void SceneUIManager::Frame() {
  // The free modes keep the "0" that StartMission wrote. Elsewhere the counters are read anew on
  // each frame, so code that counts a kill need not tell the HUD: 3 kills of 12 read "3/12".
  if (Mode::IsFree(Constants::modeSelection_Index)) return;
  SetText(killCounterText, std::to_string(Constants::killCounter) + "/" + std::to_string(Constants::totalEnemies));
}

// ---------------------------------------------------------------- the level's look

void SceneUIManager::ApplyLook(const AmbianceSettings& look) {
  // The look's dust particles are not touched here. Callers switch them, because they must also
  // turn off those of the look being replaced.
  RenderSettings& render = GetEngine().System<RenderSettings>();
  render.skybox = look.skyBox;
  render.ambientSkyColor = look.skyColor;
  render.ambientEquatorColor = look.equatorColor;
  render.ambientGroundColor = look.groundColor;
  if (Light* sun = sceneDirectionalLight.Get()) {
    sun->color = look.directionalLightColor;
    sun->intensity = look.directionalLightIntensity;
  }
  render.fogColor = look.fogColor;
}

void SceneUIManager::ApplyLevelLook() {
  // Even level indexes are day and odd ones night: level 4 leaves 0 and takes dayAmbiance, level 7
  // leaves 1 and takes nightAmbiance.
  const bool day = Constants::levelSelected % 2 == 0;
  const AmbianceSettings& chosen = day ? dayAmbiance : nightAmbiance;
  const AmbianceSettings& other = day ? nightAmbiance : dayAmbiance;
  ApplyLook(chosen);
  SetActive(chosen.dustParticle, true);
  SetActive(other.dustParticle, false);
}

void SceneUIManager::ApplyModeLook() {
  // Runs on top of ApplyLevelLook. Modes that only log their start, the foot chapters among them,
  // keep the day or night look chosen there.
  RenderSettings& render = GetEngine().System<RenderSettings>();
  switch (Constants::modeSelection_Index) {
    case Mode::FreeZombie:
      LogEvent("_Started");
      ApplyLook(zombieModeAmbience);
      SetActive(dayAmbiance.dustParticle, false);
      SetActive(nightAmbiance.dustParticle, false);
      SetActive(zombieModeAmbience.dustParticle, true);
      break;
    case Mode::FreeCivilian:
      LogEvent("_Started");  // the level's own look stays
      break;
    case Mode::Night: {
      LogEvent("_Started");
      // Zombie sky over the night mode's light.
      ApplyLook(nightModeAmbience);
      // Must follow ApplyLook, which has just written the night look's own skybox.
      render.skybox = zombieModeAmbience.skyBox;
      SetActive(dayAmbiance.dustParticle, false);
      SetActive(nightAmbiance.dustParticle, false);
      SetActive(zombieModeAmbience.dustParticle, true);
      break;
    }
    case Mode::Bike:
    case Mode::Car:
      // Vehicle chapters ride in daylight with the sun off.
      render.skybox = dayAmbiance.skyBox;
      // Set field by field, without the sun's colour and intensity that ApplyLook would also
      // write. On an odd level this replaces the night look applied before.
      render.ambientSkyColor = dayAmbiance.skyColor;
      render.ambientEquatorColor = dayAmbiance.equatorColor;
      render.ambientGroundColor = dayAmbiance.groundColor;
      render.fogColor = dayAmbiance.fogColor;
      if (sceneDirectionalLight) sceneDirectionalLight->SetEnabled(false);
      SetActive(nightAmbiance.dustParticle, false);
      SetActive(dayAmbiance.dustParticle, true);
      LogEvent("_Started");
      break;
    case Mode::Chapter1:
    case Mode::Chapter2:
    case Mode::Sniper:
    case Mode::Chapter4:
    case Mode::Chapter5:
      LogEvent("_Started");
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- outcome

void SceneUIManager::GameComplete() {
  // This counter goes up with each completed mission, replays included, up to the store's limit.
  // The progress of a single chapter is kept apart from it, in Unlock.
  if (DataManager* data = DataManager::Instance.Get()) {
    data->SetLevelsUnlocked(data->LevelsUnlocked() + 1);  // the store drops values past its limit
    // The value is read back for the log, since the store may have refused the new one.
    GetEngine().GetLog().Info("LevelsUnlocked: " + std::to_string(data->LevelsUnlocked()));
  }
  StartRoutine(waitForDialogue(1));
  if (DataManager* data = DataManager::Instance.Get()) data->SetIsFirstSession(false);
}

void SceneUIManager::GameOver() {
  StartRoutine(waitForDialogue(0));
  // The markers go at once, while the failure dialog still waits for its delay.
  for (NpcAI* enemy : GetEngine().FindObjectsOfType<NpcAI>(true))
    if (GameObject* marker = enemy->targetMarker.Get()) marker->SetActive(false);
}

Routine SceneUIManager::waitForDialogue(int i) {
  // An argument of 0 leads to Failure and any other value to Success. Both waits run on game time,
  // so the routine needs a running game to get as far as the dialog.
  co_await WaitForSeconds(kDialogDelay);
  if (i == 0)
    Failure();
  else
    Success();
  SetRocketLauncherCrosshair(false);
  // After a failure the game is already frozen, so this only ends once something runs it again.
  co_await WaitForSeconds(kFreezeDelay);
  GetEngine().SetTimeScale(0.0);
}

void SceneUIManager::Failure() {
  if (AudioManager* audio = AudioManager::Instance.Get()) {
    audio->StopBgMusic();
    audio->PlayOneShotSound(audio->levelCompleteSound);  // the failure screen's slot, crosswise
  }
  SetActive(gameOverDialogue, true);
  LogEvent("_Failed");
  GetEngine().SetTimeScale(0.0);
  if (AdsManager* ads = Ads()) ads->HideBanner();
  // The remote switch decides whether the ads come up at once or only after the loading overlay
  // has closed.
  if (RemoteSwitchOn("Fail"))
    OpenAdLoading(false);
  else
    Pause_Ad_Callback();
}

void SceneUIManager::Success() {
  if (AudioManager* audio = AudioManager::Instance.Get()) {
    audio->StopBgMusic();
    audio->PlayOneShotSound(audio->LevelFailSound);  // the success screen's slot, crosswise
  }
  const int kills = Constants::killCounter;
  const int headShots = Constants::headShotCounter;
  SetText(totalHeadShotsCollonText, "x" + std::to_string(headShots));
  SetText(totalKillCollonText, "x" + std::to_string(kills));
  // Kills and head shots pay separately: 10 kills and 4 head shots give 10 * kCoinsPerKill + 4 *
  // kCoinsPerHeadShot.
  const int score = kills * kCoinsPerKill + headShots * kCoinsPerHeadShot;
  // The score is stored for two readers: RewardedVideo doubles getTotalScore, while
  // GameCompleteStarsAndCounter counts up to totalscore.
  getTotalScore = score;
  totalscore = score;
  // Paid before the ads and the counting start. The counting only displays the amounts, so a
  // player who leaves the screen early still has the coins.
  MissionCoins::CreditTotalCoins(GetEngine().Store(), score);
  MissionCoins::CreditCoins(score);
  // The labels start from zero because TextCounter counts them up later; until then they would
  // show the scene's own text.
  for (const Ref<Text>* label : {&totalHeadShotsText, &totalKillText, &totalScoreText})
    SetText(*label, std::string(kCounterPrefix) + "0");
  SetActive(gameCompleteDialogue, true);
  if (AdsManager* ads = Ads()) ads->ShowIntertititalAds(AdPlacement::OutcomeInterstitial);
  Unlock();
  LogEvent("_Completed", /*freeModeWords=*/false);
  if (AdsManager* ads = Ads()) ads->HideBanner();
  // With the overlay on, the counting is handed over as well, so that it does not run unseen
  // behind it.
  if (RemoteSwitchOn("Success")) {
    OpenAdLoading(true);
  } else {
    Pause_Ad_Callback();
    GameCompleteStarsAndCounter();
  }
}

// Only the chapter's newest level opens the next one; replaying an older level unlocks nothing.
void SceneUIManager::Unlock() {
  SettingsStore& store = GetEngine().Store();
  const int mode = Constants::modeSelection_Index;
  const auto& progress = SettingsKeys::LevelsUnlockedOfMode;
  // Needs levelSelected to be the level just finished, so this has to run before "Next" raises it.
  // With 4 stored, finishing level 4 writes 5, while replaying level 2 does not match and changes
  // nothing.
  if (progress.Read(store, mode) != Constants::levelSelected) return;
  const int unlocked = Constants::levelSelected + 1;
  progress.Write(store, mode, unlocked);
  Log& log = GetEngine().GetLog();
  log.Error("Levels unlocked: " + std::to_string(unlocked));
  log.Error("Levels unlocked key: " + std::string(progress.prefix));
  log.Error("Mode: " + std::to_string(mode));
}

// The screen's own ads (and the counting numbers) wait until the overlay is closed.
void SceneUIManager::OpenAdLoading(bool withCounters) {
  // Null both when no overlay object is linked and when the linked one lacks the handler; either
  // way the ads run directly.
  auto* overlay = ad_Loading ? ad_Loading->GetComponent<FakeLoadingAdHandler>() : nullptr;
  if (!overlay) {
    // Without an overlay nothing would ever run them, and the result screen would never count.
    SetActive(ad_Loading, true);
    Pause_Ad_Callback();
    if (withCounters) GameCompleteStarsAndCounter();
    return;
  }
  // The overlay also closes while its scene is torn down; a HUD that is gone does nothing then.
  Ref<SceneUIManager> self(this);
  overlay->previousAds_Function = [self] {
    if (self && self->Object().ActiveInHierarchy()) self->Pause_Ad_Callback();
  };
  if (withCounters)
    overlay->gameCompleteStarsAndCounter = [self] {
      if (self && self->Object().ActiveInHierarchy()) self->GameCompleteStarsAndCounter();
    };
  // Activated last, so that the callbacks are in place by the time the overlay starts running.
  ad_Loading->SetActive(true);
}

void SceneUIManager::GameCompleteStarsAndCounter() {
  SetActive(gameCompleteStars, true);
  // The three counters run side by side and end independently. Two totals are worked out again
  // from Constants, so the kill counts must still be those of the finished mission.
  StartRoutine(TextCounter(totalHeadShotsText, kCounterDelay, Constants::headShotCounter * kCoinsPerHeadShot));
  StartRoutine(TextCounter(totalKillText, kCounterDelay, Constants::killCounter * kCoinsPerKill));
  StartRoutine(TextCounter(totalScoreText, kCounterDelay, totalscore));
}

Routine SceneUIManager::TextCounter(Ref<Text> text, float timeStart, int cash) {
  // The label is passed by value because the routine outlives the call that started it, and
  // SetText checks it again at each step. With a step of 10, a total of 30 would show 10, 20 and
  // 30; a total of 0 skips the loop and leaves the label as it was.
  int counter = 0;
  // Real time is needed here: the game is frozen while the result screen is up, and a wait on game
  // time would not end.
  co_await WaitForSecondsRealtime(timeStart);
  // Stops at or past the total, so a total off the step still ends instead of counting for ever.
  while (counter < cash) {
    co_await WaitForSecondsRealtime(kCounterTick);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayCounterSound();
    counter += kCounterStep;
    SetText(text, kCounterPrefix + std::to_string(counter));
  }
}

void SceneUIManager::SetRocketLauncherCrosshair(bool shown) {
  // Looked up at each call, since the HUD keeps no reference to a launcher; in a scene without one
  // this does nothing.
  if (RocketLauncher* launcher = GetEngine().FindObjectOfType<RocketLauncher>()) launcher->ShowCrosshair(shown);
}

void SceneUIManager::LogEvent(const std::string& suffix, bool freeModeWords) {
  // The event name is put together from the running mission and the suffix, so callers pass only
  // the part that tells what happened.
  CustomAnalytics::logDesignEvent(MissionEventNames::Current(GetEngine(), suffix, freeModeWords));
}

// ---------------------------------------------------------------- small operations

void SceneUIManager::HeadShot() {
  SetActive(headshotImage, true);
  StartRoutine(HideHeadShotLater());
}

Routine SceneUIManager::HideHeadShotLater() {
  // Waits on game time, so the banner stays up while the game is paused.
  co_await WaitForSeconds(kHeadShotBanner);
  SetActive(headshotImage, false);
}

void SceneUIManager::TimeScaleChange(float time) {
  if (AdsManager* ads = Ads()) ads->HideBanner();
  GetEngine().SetTimeScale(time);
  // The banner comes back after a wait on game time. If the new scale is 0, it stays away until
  // something runs the game again.
  StartRoutine(ShowSmallBannerLater());
}

Routine SceneUIManager::ShowSmallBannerLater() {
  co_await WaitForSeconds(kBannerDelay);
  if (AdsManager* ads = Ads()) ads->ShowBanner(AdPlacement::GameplayBanner);
}

void SceneUIManager::Mute(Toggle* muteToggle) {
  if (!muteToggle) return;
  // A checked toggle means sound on, whatever the method's name suggests: checked gives volume 1,
  // unchecked gives 0.
  GetEngine().System<Audio>().SetMasterVolume(muteToggle->IsOn() ? 1.0f : 0.0f);
}

void SceneUIManager::EnableNightMode() {
  if (nightModeEffect) nightModeEffect->SetActive(!nightModeEffect->ActiveSelf());
}

void SceneUIManager::AutoFire(Toggle* isAutoFire) {
  if (!isAutoFire) return;
  const bool on = isAutoFire->IsOn();
  // The player's flag and the manual button change together: automatic fire on means manual fire
  // off.
  if (fpsPlayer) fpsPlayer->autoFire = on;
  if (Button* fire = autoShootFireButton.Get()) {
    fire->interactable = !on;
    // The button's own clicks and its event trigger are separate inputs, so both are switched.
    if (auto* trigger = fire->GetComponent<EventTrigger>()) trigger->SetEnabled(!on);
  }
}

void SceneUIManager::ZoomSmooth(bool value) {
  // A look component of another type fails this cast and keeps its sensitivity.
  auto* look = dynamic_cast<LookControl*>(smoothMouseLook.Get());
  if (!look) return;
  const float sensitivity = value ? kZoomedLookSensitivity : kLookSensitivity;
  look->SetLookSensitivity(sensitivity, sensitivity);
}

void SceneUIManager::ZoomSliderActive(bool t) {
  SetActive(zoomSlider, t);
  SetActive(zoomImage, t);
}

void SceneUIManager::FireButtonRL(bool t) {
  if (!fireButtonRocketLauncher) return;
  // The count is written before the button is shown, and only during this call, so a later change
  // of Constants::rocketfire needs another call to appear. The label is searched under the first
  // child only.
  if (fireButtonRocketLauncher->ChildCount() > 0)
    if (auto* label = fireButtonRocketLauncher->Child(0)->GetComponentInChildren<Text>(true))
      label->text = std::to_string(Constants::rocketfire);
  fireButtonRocketLauncher->SetActive(t);
}

void SceneUIManager::showTargetDistanceIndicator(bool t) {
  SetActive(targetDistanceIndicator, t);
  // The label is hidden through its object, since the indicator and the text are linked
  // separately.
  if (distanceText) distanceText->Object().SetActive(t);
}

void SceneUIManager::TransParent(bool t) { Constants::transparent = t; }

void SceneUIManager::ShowBigBanner() { AdsUtility::showBigBanner(AdPlacement::GameplayBigBanner); }

void SceneUIManager::HideBigBanner() {
  // Also reached by its name through Invoke after "Next" and "Home", so a rename has to cover
  // those strings and the entry in Reflect.
  if (AdsManager* ads = Ads()) ads->HideNativeAds(AdPlacement::GameplayNative);
  AdsUtility::hideBigBanner();
}

void SceneUIManager::SkipTutorial() {
  // Only requests the ads held back at level 0; hiding the tutorial window is left to
  // StartMission.
  if (AdsManager* ads = Ads()) {
    ads->ShowBigBanner(AdPlacement::GameplayBigBanner);
    ads->ShowNativeAds(nativeAdObject.Get(), AdPlacement::GameplayNative);
  }
}

void SceneUIManager::Pause_Ad_Callback() {
  // Serves the failure and success screens as well as the pause dialog, either called directly or
  // as the overlay's callback.
  AdsUtility::showBigBanner(AdPlacement::GameplayBigBanner);
  if (AdsManager* ads = Ads()) ads->ShowNativeAds(nativeAdObject.Get(), AdPlacement::GameplayNative);
}

void SceneUIManager::ShowInitWithIndex(int index) {
  if (AdsManager* ads = Ads()) ads->ShowIntertititalAds(index);
}

// Reloads the running scene at once. Which level is then set up depends on
// Constants::levelSelected, which is not changed here.
void SceneUIManager::waitToLoadNextLevel() { GetEngine().LoadScene(GetEngine().ActiveSceneName()); }

void SceneUIManager::Update_Text() {}

void SceneUIManager::Change_Language(const std::string& language) {
  LanguageSwitch::Change_Language(GetEngine(), language);
}

std::string SceneUIManager::Translate(const std::string& key) const {
  return GetEngine().GetServices().Localization().Translate(key);
}

// Can be null, so each caller tests the result before using it.
AdsManager* SceneUIManager::Ads() const { return AdsManager::Instance.Get(); }

// ---------------------------------------------------------------- dialog buttons

void SceneUIManager::ButtonPressed(Button* b) {
  AudioManager* audio = AudioManager::Instance.Get();
  if (audio) audio->PlayButtonSound();
  if (!b) return;
  // The object's name in the scene selects the action, so renaming a button there unlinks it; an
  // unknown name only plays the click sound.
  const std::string& name = b->Object().Name();
  Engine& engine = GetEngine();
  AdsManager* ads = Ads();

  if (name == "Pause") {
    if (ads) {
      ads->HideBanner();
      ads->ShowIntertititalAds(AdPlacement::PauseInterstitial);
    }
    if (RemoteSwitchOn("Pause"))
      OpenAdLoading(false);
    else
      Pause_Ad_Callback();
    if (audio) audio->StopBgMusic();
    SetActive(pauseDialogue, true);
    // The launcher's crosshair is not part of the dialog and would otherwise stay visible over it;
    // "Resume" brings it back.
    SetRocketLauncherCrosshair(false);
    engine.SetTimeScale(0.0);
  }
  if (name == "Resume") {
    if (ads) {
      // Swaps the pause dialog's ads for the small gameplay banner.
      ads->HideNativeAds(AdPlacement::GameplayNative);
      ads->HideBanner();
      ads->ShowBanner(AdPlacement::GameplayBanner);
    }
    if (audio) audio->ResumeBgMusic();
    SetActive(pauseDialogue, false);
    engine.SetTimeScale(1.0);
    SetRocketLauncherCrosshair(true);
  }
  // The result and failure screens' buttons leave the time scale to the next scene.
  if (name == "Restart") {
    if (ads) ads->ShowIntertititalAds(AdPlacement::RestartInterstitial);
    LogEvent("_Restart");
    // StartMission in the reloaded scene sets the time scale to 0 itself and waits for "Ok".
    engine.LoadScene(engine.ActiveSceneName());
  }
  if (name == "Next") {
    LogEvent("_Next", /*freeModeWords=*/false);
    AdsUtility::showBigBanner(AdPlacement::GameplayBigBanner);
    if (ads) ads->ShowNativeAds(nativeAdObject.Get(), AdPlacement::GameplayNative);
    SetActive(loading, true);
    Invoke("HideBigBanner", kNextHideBigBannerDelay);
    // levelSelected still holds the finished level here, as it is raised only below: finishing
    // level 10 shows the glasses tip, finishing level 9 does not.
    if (Constants::levelSelected >= kGlassesTipLevel) SetText(tipsText, Translate(kGlassesTip));
    engine.SetTimeScale(1.0);
    SetActive(minimapCanvas, false);
    // Success has already compared the old value in Unlock. Raising it before the menu loads lets
    // the menu find the next level selected.
    Constants::levelSelected += 1;
    Constants::nextButtonPressed = true;  // the menu opens at the gun screen
    LoadMenuInBackground();
  }
  if (name == "Home") {
    LogEvent("_Home");
    if (ads) ads->ShowIntertititalAds(AdPlacement::HomeInterstitial);
    AdsUtility::showBigBanner(AdPlacement::GameplayBigBanner);
    if (ads) ads->ShowNativeAds(nativeAdObject.Get(), AdPlacement::GameplayNative);
    SetActive(loading, true);
    Invoke("HideBigBanner", kHomeHideBigBannerDelay);
    LoadMenuInBackground();
  }
  if (name == "Ok") {
    if (ads) {
      ads->HideBanner();
      ads->ShowBanner(AdPlacement::GameplayBanner);
    }
    SetActive(objectiveDialogue, false);
    engine.SetTimeScale(1.0);  // the mission starts running
  }
  // The pause dialog's buttons run the game again before they leave.
  if (name == "RestartNoAd") {
    LogEvent("_Pause_Restart");
    engine.SetTimeScale(1.0);
    if (ads) ads->ShowIntertititalAds(AdPlacement::RestartInterstitial);
    engine.LoadSceneAsync(engine.ActiveSceneName());
  }
  // This button asks for an interstitial too, whatever its name says. It differs from "Home" in
  // the logged event and in setting the time scale back to 1.
  if (name == "HomeNoAd") {
    LogEvent("_Pause_Home");
    if (ads) ads->ShowIntertititalAds(AdPlacement::HomeInterstitial);
    AdsUtility::showBigBanner(AdPlacement::GameplayBigBanner);
    if (ads) ads->ShowNativeAds(nativeAdObject.Get(), AdPlacement::GameplayNative);
    SetActive(loading, true);
    Invoke("HideBigBanner", kHomeHideBigBannerDelay);
    engine.SetTimeScale(1.0);
    LoadMenuInBackground();
  }
}

// The callers show the loading panel first, and a background load lets it stay visible until the
// menu is ready.
void SceneUIManager::LoadMenuInBackground() { GetEngine().LoadSceneAsync(kMenuScene); }

// ---------------------------------------------------------------- rewards and revive

void SceneUIManager::Show_RewardedVideo_ReviewVideo() {
  // The wanted reward is recorded twice before the request: RewardedVideoComplete reads the stored
  // index, while CURRMODE belongs to the ad facade.
  SettingsKeys::GetIndex.Write(GetEngine().Store(), RewardIndex::Revive);
  AdsManager::CURRMODE = AdsManager::MODE_REVIVE;
  if (AdsManager* ads = Ads()) ads->ShowRewarded();
}

void SceneUIManager::Show_RewardedVideo_DoubleCoins() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), RewardIndex::DoubleCoins);
  AdsManager::CURRMODE = AdsManager::MODE_DOUBLE_COINS;
  if (AdsManager* ads = Ads()) ads->ShowRewarded();
}

void SceneUIManager::Revive_Video() {
  Engine& engine = GetEngine();
  // Refreshes the stored reference, which AutoFire uses as well. Without a player in the scene no
  // health is restored, but the game still resumes and the popup still closes.
  fpsPlayer = engine.FindObjectOfType<FPSPlayer>();
  engine.SetTimeScale(1.0);
  if (FPSPlayer* player = fpsPlayer.Get()) {
    // Refills to the player's own maximum, so calling this a second time adds nothing beyond it.
    player->hitPoints = player->maximumHitPoints;
    engine.GetLog().Info("Revived: hitPoints " + std::to_string(player->hitPoints));
  }
  SetActive(rewardedPopupRevive, false);
  reviveCalled = false;  // the offer may come again
}

void SceneUIManager::Double_Coins() {
  // Worked out from the kill counts at rates of its own, independent of totalscore: 5 kills and 2
  // head shots give 5 * kDoubleCoinsPerKill + 2 * kDoubleCoinsPerHeadShot.
  const int bonus = Constants::killCounter * kDoubleCoinsPerKill + Constants::headShotCounter * kDoubleCoinsPerHeadShot;
  MissionCoins::CreditTotalCoins(GetEngine().Store(), bonus);
  SetText(totalScoreText, kCounterPrefix + std::to_string(bonus));
}

void SceneUIManager::Later(bool gameOver) {
  // True declines the revive popup, false declines the double-coins dialog and goes on to the
  // success screen.
  if (gameOver) {
    reviveCalled = true;  // no further offer in this mission
    GetEngine().SetTimeScale(1.0);
    SetActive(rewardedPopupRevive, false);
  } else {
    // The game must run again before waitForDialogue starts, because that routine waits on game
    // time.
    GetEngine().SetTimeScale(1.0);
    SetActive(doubleCoinsDialog, false);
    StartRoutine(waitForDialogue(1));
  }
}

void SceneUIManager::AdMediator_onRewardedVideoAdCompletedEvent() {
  Engine& engine = GetEngine();
  engine.GetLog().Info("Ads completed");
  fpsPlayer = engine.FindObjectOfType<FPSPlayer>();
  engine.SetTimeScale(1.0);
  // This amount comes on top of the mission's score, which Success credits once the routine below
  // reaches it.
  MissionCoins::CreditTotalCoins(GetEngine().Store(), Constants::killCounter * kWatchedCoinsPerKill +
                                                          Constants::headShotCounter * kWatchedCoinsPerHeadShot);
  SetActive(doubleCoinsDialog, false);
  StartRoutine(waitForDialogue(1));
}

// ---------------------------------------------------------------- weapon claim

void SceneUIManager::OpenClaimWeaponPopup() {
  SetActive(claimWeaponPopup, true);
  // An index without a picture still opens the popup, just without an image. Pictures are only
  // switched on here, so the scene has to start with them hidden.
  if (whichWeaponTo_Claim >= 0 && static_cast<size_t>(whichWeaponTo_Claim) < weaponImages.size())
    if (Image* picture = weaponImages[whichWeaponTo_Claim].Get()) picture->Object().SetActive(true);
}

void SceneUIManager::WatchVideoToClaim_Weapon() {
  AdService& service = GetEngine().GetServices().Ads();
  if (service.IsRewardedAvailable(AdPlacement::Rewarded)) {
    service.ShowRewarded(AdPlacement::Rewarded);
    ClaimWeapon();
  } else {
    service.LoadRewarded(AdPlacement::Rewarded);  // the player may press again
  }
}

void SceneUIManager::ClaimWeapon() {
  auto* weapons = dynamic_cast<WeaponInventory*>(player_weapons_script.Get());
  // Marked before the set-up below, so that the inventory already knows the claimed gun when it is
  // rebuilt.
  if (weapons) weapons->MarkClaimedGun(whichWeaponTo_Claim);
  // Elsewhere the gun comes with the next re-equip (leaving a vehicle, for one).
  const int chapter = SettingsKeys::ChapterSelected.Read(GetEngine().Store());
  bool equipNow = false;
  // The stored chapter is looked up in the list: chapter 5 is there and sets up the weapons now,
  // chapter 3 is not and only keeps the mark.
  for (int c : kClaimEquipsAtOnce) equipNow = equipNow || c == chapter;
  if (equipNow && weapons) weapons->RunWeaponSetUp();
  // The popup stays open and changes from an offer to a confirmation, with the continue button in
  // place of the other two.
  SetActive(cancel_Button, false);
  SetActive(watchVideo_Button, false);
  SetActive(continue_Button, true);
  SetText(descriptionText, kClaimedText);
}

// ---------------------------------------------------------------- reflection

void SceneUIManager::Reflect(TypeBuilder<SceneUIManager>& b) {
  using S = SceneUIManager;
  // The strings are the names under which the fields are bound, so a renamed member should keep
  // its string. fPSPlayer and fpsPlayer are two separate fields that differ in the case of one
  // letter; the methods here work with fpsPlayer.
  b.Field("claimWeaponPopup", &S::claimWeaponPopup)
      .Field("descriptionText", &S::descriptionText)
      .Field("cancel_Button", &S::cancel_Button)
      .Field("watchVideo_Button", &S::watchVideo_Button)
      .Field("continue_Button", &S::continue_Button)
      .Field("weaponImages", &S::weaponImages)
      .Field("isClaimWeaponLevel", &S::isClaimWeaponLevel)
      .Field("whichWeaponTo_Claim", &S::whichWeaponTo_Claim)
      .Field("player_weapons_script", &S::player_weapons_script)
      .Field("gameCompleteStars", &S::gameCompleteStars)
      .Field("autoFire", &S::autoFire)
      .Field("nightModeEffect", &S::nightModeEffect)
      .Field("nightMode_BTN", &S::nightMode_BTN)
      .Field("fPSPlayer", &S::fPSPlayer)
      .Field("smoothMouseLook", &S::smoothMouseLook)
      .Field("mirrorEffect", &S::mirrorEffect)
      .Field("ad_Loading", &S::ad_Loading)
      .Field("rain", &S::rain)
      .Field("rewardedPopupRevive", &S::rewardedPopupRevive)
      .Field("playerControlsPanel", &S::playerControlsPanel)
      .Field("zoomSlider", &S::zoomSlider)
      .Field("zoomImage", &S::zoomImage)
      .Field("killCounterText", &S::killCounterText)
      .Field("pauseDialogue", &S::pauseDialogue)
      .Field("gameOverDialogue", &S::gameOverDialogue)
      .Field("gameCompleteDialogue", &S::gameCompleteDialogue)
      .Field("objectiveDialogue", &S::objectiveDialogue)
      .Field("doubleCoinsDialog", &S::doubleCoinsDialog)
      .Field("headshotImage", &S::headshotImage)
      .Field("fireButtonRocketLauncher", &S::fireButtonRocketLauncher)
      .Field("autoShootFireButton", &S::autoShootFireButton)
      .Field("totalKillText", &S::totalKillText)
      .Field("totalHeadShotsText", &S::totalHeadShotsText)
      .Field("totalScoreText", &S::totalScoreText)
      .Field("totalKillCollonText", &S::totalKillCollonText)
      .Field("totalHeadShotsCollonText", &S::totalHeadShotsCollonText)
      .Field("loading", &S::loading)
      .Field("minimapCanvas", &S::minimapCanvas)
      .Field("tips", &S::tips)
      .Field("tipsText", &S::tipsText)
      .Field("loadingText", &S::loadingText)
      .Field("tutorialWindow", &S::tutorialWindow)
      .Field("reviveCalled", &S::reviveCalled)
      .Field("targetDistanceIndicator", &S::targetDistanceIndicator)
      .Field("distanceText", &S::distanceText)
      .Field("fpsPlayer", &S::fpsPlayer)
      .Field("dayAmbiance", &S::dayAmbiance)
      .Field("nightAmbiance", &S::nightAmbiance)
      .Field("zombieModeAmbience", &S::zombieModeAmbience)
      .Field("nightModeAmbience", &S::nightModeAmbience)
      .Field("sceneDirectionalLight", &S::sceneDirectionalLight)
      .Field("getTotalScore", &S::getTotalScore)
      .Field("nativeAdObject", &S::nativeAdObject)
      .Field("totalscore", &S::totalscore);
  // Binds the operations by name in the same way. TakeReward and StartMission are absent because
  // they are called from code.
  b.Op("GameComplete", &S::GameComplete)
      .Op("GameOver", &S::GameOver)
      .Op("waitForDialogue", &S::waitForDialogue)
      .Op("GameCompleteStarsAndCounter", &S::GameCompleteStarsAndCounter)
      .Op("HeadShot", &S::HeadShot)
      .Op("TimeScaleChange", &S::TimeScaleChange)
      .Op("Mute", &S::Mute)
      .Op("EnableNightMode", &S::EnableNightMode)
      .Op("AutoFire", &S::AutoFire)
      .Op("ZoomSmooth", &S::ZoomSmooth)
      .Op("ZoomSliderActive", &S::ZoomSliderActive)
      .Op("FireButtonRL", &S::FireButtonRL)
      .Op("showTargetDistanceIndicator", &S::showTargetDistanceIndicator)
      .Op("TransParent", &S::TransParent)
      .Op("ShowBigBanner", &S::ShowBigBanner)
      .Op("HideBigBanner", &S::HideBigBanner)
      .Op("SkipTutorial", &S::SkipTutorial)
      .Op("Pause_Ad_Callback", &S::Pause_Ad_Callback)
      .Op("ShowInitWithIndex", &S::ShowInitWithIndex)
      .Op("waitToLoadNextLevel", &S::waitToLoadNextLevel)
      .Op("Update_Text", &S::Update_Text)
      .Op("Change_Language", &S::Change_Language)
      .Op("ButtonPressed", &S::ButtonPressed)
      .Op("Show_RewardedVideo_ReviewVideo", &S::Show_RewardedVideo_ReviewVideo)
      .Op("Show_RewardedVideo_DoubleCoins", &S::Show_RewardedVideo_DoubleCoins)
      .Op("Revive_Video", &S::Revive_Video)
      .Op("Double_Coins", &S::Double_Coins)
      .Op("Later", &S::Later)
      .Op("AdMediator_onRewardedVideoAdCompletedEvent", &S::AdMediator_onRewardedVideoAdCompletedEvent)
      .Op("OpenClaimWeaponPopup", &S::OpenClaimWeaponPopup)
      .Op("WatchVideoToClaim_Weapon", &S::WatchVideoToClaim_Weapon)
      .Op("ClaimWeapon", &S::ClaimWeapon);
}

}  // namespace hedgerow
