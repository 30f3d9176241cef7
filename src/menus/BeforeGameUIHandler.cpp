/*
 * Runs a menu whose screens slide instead of loading: a navigation handler plays the arriving
 * screen's clip forwards and the leaving screen's clip backwards. Screens and dialogs alike go
 * through PlayClip, which sets speed and start time before it plays. The screen on show is not
 * recorded, so each navigation handler relies on being called from the screen it belongs to. The
 * coin text follows the settings store, and the rewarded video is announced through a static mode
 * before it starts.
 */
#include "menus/BeforeGameUIHandler.h"

#include "audio/AudioManager.h"
#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/Constants.h"
#include "core/SettingsKeys.h"
#include "menus/GunsSelection.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {

// Tips that the phrase table translates; any other tip is shown as the scene wrote it.
const char* const kTranslatedTips[] = {
    "Take head shots to earn maximum coins...",
    "Buy high specs weapons to save yourself...",
    "Use special glasses to see hidden enemies...",
};

}  // namespace

// PlayAnimation is public but not bound here, since it takes object pointers: it is called from
// code, while the handlers without parameters are bound by name.
void BeforeGameUIHandler::Reflect(TypeBuilder<BeforeGameUIHandler>& b) {
  b.Field("rewardedPopup", &BeforeGameUIHandler::rewardedPopup)
      .Field("ExitPanel", &BeforeGameUIHandler::ExitPanel)
      .Field("cashText", &BeforeGameUIHandler::cashText)
      .Field("mainMenu", &BeforeGameUIHandler::mainMenu)
      .Field("MoreAppsLink", &BeforeGameUIHandler::MoreAppsLink)
      .Field("RateUsLink", &BeforeGameUIHandler::RateUsLink)
      .Field("gunSelection", &BeforeGameUIHandler::gunSelection)
      .Field("gunsmodel", &BeforeGameUIHandler::gunsmodel)
      .Field("LevelSelection", &BeforeGameUIHandler::LevelSelection)
      .Field("optionPannel", &BeforeGameUIHandler::optionPannel)
      .Field("anim", &BeforeGameUIHandler::anim)
      .Field("loadingImage", &BeforeGameUIHandler::loadingImage)
      .Field("buyButton", &BeforeGameUIHandler::buyButton)
      .Field("loading2", &BeforeGameUIHandler::loading2)
      .Field("tips", &BeforeGameUIHandler::tips)
      .Field("tipsText", &BeforeGameUIHandler::tipsText)
      .Field("loadingText", &BeforeGameUIHandler::loadingText)
      .Op("OptionPress", &BeforeGameUIHandler::OptionPress)
      .Op("OptionClose", &BeforeGameUIHandler::OptionClose)
      .Op("PlayButton", &BeforeGameUIHandler::PlayButton)
      .Op("GunSelectionBack", &BeforeGameUIHandler::GunSelectionBack)
      .Op("GunSelectionPlay", &BeforeGameUIHandler::GunSelectionPlay)
      .Op("LevelSelectionBack", &BeforeGameUIHandler::LevelSelectionBack)
      .Op("LevelSelectionPlay", &BeforeGameUIHandler::LevelSelectionPlay)
      .Op("YesExit", &BeforeGameUIHandler::YesExit)
      .Op("NoExit", &BeforeGameUIHandler::NoExit)
      .Op("MoreApps", &BeforeGameUIHandler::MoreApps)
      .Op("RateUs", &BeforeGameUIHandler::RateUs)
      .Op("watchVideo", &BeforeGameUIHandler::watchVideo);
}

void BeforeGameUIHandler::FirstFrame() {
  instance = this;
  // The time scale belongs to the engine and not to this scene, so a slowed or stopped value set
  // earlier would otherwise still hold here.
  GetEngine().SetTimeScale(1);
  SettingsStore& store = GetEngine().Store();
  // Writes 0 only when the key is absent. An existing balance is kept, and Frame has a value to
  // read from the start.
  if (!SettingsKeys::totalCoins.Has(store)) SettingsKeys::totalCoins.Write(store, 0);
}

void BeforeGameUIHandler::Frame() {
  // Read from the store on every frame, so a balance changed elsewhere shows up without anyone
  // notifying this class.
  if (cashText) cashText->text = std::to_string(SettingsKeys::totalCoins.Read(GetEngine().Store()));
  if (GetEngine().System<Input>().GetKeyDown(Key::Escape)) {
    ButtonSound();
    OpenDialog(ExitPanel.Get());
  }
}

void BeforeGameUIHandler::ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayButtonSound();
}

// A missing object is ignored silently, an object without a player is logged, and a missing clip
// is left to Play to report. This lets the handlers pass scene references on without checking
// them.
void BeforeGameUIHandler::PlayClip(GameObject* object, const std::string& clip, float speed) {
  if (!object) return;
  Animation* player = object->GetComponent<Animation>();
  if (!player) {
    GetEngine().GetLog().Warning("BeforeGameUIHandler: \"" + object->Path() + "\" has no animation to play \"" + clip +
                                 "\"");
    return;
  }
  // Recorded before the clip is looked up, so anim changes even when the clip turns out to be
  // missing.
  anim = player;
  AnimationState* state = player->State(clip);
  if (!state) {
    player->Play(clip);  // logs the missing clip
    return;
  }
  // The speed stays on the clip's state between plays. A dialog closed at -1 would run backwards
  // again on its next opening if 1 were not set here.
  state->speed = speed;
  // A clip running backwards has to start at its end. A clip of 0.5 seconds starts at 0.5 and runs
  // down to 0; started at 0 it would have nothing left to play.
  if (speed < 0) state->time = state->length;
  player->Play(clip);
}

void BeforeGameUIHandler::OpenDialog(GameObject* dialog) { PlayClip(dialog, kDialogClip, 1.0f); }

// Closing has no clip of its own: it is the opening clip reversed, so a change to that clip alters
// both movements.
void BeforeGameUIHandler::CloseDialog(GameObject* dialog) { PlayClip(dialog, kDialogClip, -1.0f); }

void BeforeGameUIHandler::PlayAnimation(GameObject* forwardAnimObject, const std::string& forwardAnimName,
                                        GameObject* reverseAnimObject, const std::string& reversedAnimName) {
  PlayClip(forwardAnimObject, forwardAnimName, 1.0f);
  // Runs second, so anim ends up on the reverse object's player whenever that object has one.
  PlayClip(reverseAnimObject, reversedAnimName, -1.0f);
}

void BeforeGameUIHandler::OptionPress() {
  ButtonSound();
  OpenDialog(optionPannel.Get());
}

void BeforeGameUIHandler::OptionClose() {
  ButtonSound();
  CloseDialog(optionPannel.Get());
}

void BeforeGameUIHandler::PlayButton() {
  ButtonSound();
  PlayAnimation(gunSelection.Get(), kGunSelectionClip, mainMenu.Get(), kMainMenuClip);
  SetActive(gunsmodel, true);
  // The check is skipped when no GunsSelection is registered; the slide and the models do not
  // depend on it.
  if (GunsSelection* guns = GunsSelection::instance.Get()) guns->CheckGun();
}

// The mirror of PlayButton: the same two clips with their directions swapped. The buy button is
// hidden here and in GunSelectionPlay, but no method of this class shows it.
void BeforeGameUIHandler::GunSelectionBack() {
  ButtonSound();
  PlayAnimation(mainMenu.Get(), kMainMenuClip, gunSelection.Get(), kGunSelectionClip);
  SetActive(buyButton, false);
  SetActive(gunsmodel, false);
}

void BeforeGameUIHandler::GunSelectionPlay() {
  ButtonSound();
  PlayAnimation(LevelSelection.Get(), kLevelSelectionClip, gunSelection.Get(), kGunSelectionClip);
  SetActive(buyButton, false);
  SetActive(gunsmodel, false);
}

void BeforeGameUIHandler::LevelSelectionBack() {
  ButtonSound();
  PlayAnimation(gunSelection.Get(), kGunSelectionClip, LevelSelection.Get(), kLevelSelectionClip);
  // Undoes the hiding done by GunSelectionPlay, since the models are switched separately from the
  // sliding screens.
  SetActive(gunsmodel, true);
}

// Puts up the loading picture, a tip and the loading text, but loads no scene itself. Exactly one
// of the two pictures is switched on: level 9 takes loading2, level 8 takes loadingImage.
void BeforeGameUIHandler::LevelSelectionPlay() {
  SetActive(Constants::levelSelected == kSecondLoadingImageLevel ? loading2 : loadingImage, true);
  ButtonSound();
  ShowTip();
  if (loadingText) loadingText->text = GetEngine().GetServices().Localization().Translate(kLoadingKey);
}

void BeforeGameUIHandler::ShowTip() {
  if (!tipsText) return;
  if (tips.empty()) {
    // Clears the text so that whatever the scene had put there does not stay on show as a tip.
    tipsText->text.clear();
    return;
  }
  // The upper bound is exclusive: with three tips the draw is 0, 1 or 2. The empty list has to be
  // handled before this, as there would be no entry to index.
  std::string tip = tips[GetEngine().GetRandom().Range(0, static_cast<int>(tips.size()))];
  // The whole string must match, dots included, so changing one character of a tip in the scene
  // takes it out of translation.
  for (const char* translated : kTranslatedTips)
    if (tip == translated) tip = GetEngine().GetServices().Localization().Translate(tip);
  tipsText->text = tip;
}

void BeforeGameUIHandler::YesExit() { GetEngine().GetServices().Application().Quit(); }

void BeforeGameUIHandler::NoExit() {
  ButtonSound();
  CloseDialog(ExitPanel.Get());
}

void BeforeGameUIHandler::MoreApps() {
  if (!MoreAppsLink.empty()) GetEngine().GetServices().Application().OpenUrl(MoreAppsLink);
}

// The store address is the game's setting shared with the other rate buttons.
void BeforeGameUIHandler::RateUs() {
  ApplicationService& app = GetEngine().GetServices().Application();
  // The identifier is escaped because it becomes a value in the query part of the address; the
  // host and path are joined as they are.
  app.OpenUrl(AdsUtility::storeWebHost + std::string(AdsUtility::kStoreDetailsPath) +
              "?id=" + AdsUtility::MyEscapeURL(app.Identifier()));
}

void BeforeGameUIHandler::watchVideo() {
  SettingsKeys::GetIndex.Write(GetEngine().Store(), 0);
  AdsManager* ads = AdsManager::Instance.Get();
  // Without a manager nothing would consume the pending kind, and a later video would grant it.
  if (!ads) return;
  // Set before the video is shown, so the pending kind is already in place when the reward is
  // granted.
  AdsManager::CURRMODE = AdsManager::MODE_FREECOINS;
  ads->ShowRewarded();
}

}  // namespace hedgerow
