#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Animation;
class Text;

// The classic menu scene's panels and dialogs: a main screen, the gun screen and the level
// screen slide in and out by playing their clips forwards or backwards, with the options and
// exit dialogs over the main screen. Fields live one scene; the coin balance is persistent.
class BeforeGameUIHandler : public Component {
 public:
  static inline Ref<BeforeGameUIHandler> instance;  // process-wide; reads empty once its scene is gone

  static constexpr const char* kDialogClip = "DialogueAnim";
  static constexpr const char* kMainMenuClip = "MainMenuAnim";
  static constexpr const char* kGunSelectionClip = "GunSelectionAnim";
  static constexpr const char* kLevelSelectionClip = "LevelSelectionAnim";
  static constexpr const char* kLoadingKey = "Loading";
  // The level whose loading screen has a picture of its own.
  static constexpr int kSecondLoadingImageLevel = 9;

  Ref<GameObject> rewardedPopup;  // scene data, not used here
  Ref<GameObject> ExitPanel;
  Ref<Text> cashText;
  Ref<GameObject> mainMenu;
  std::string MoreAppsLink;
  std::string RateUsLink;  // scene data; the store page is built from the store address setting
  Ref<GameObject> gunSelection;
  Ref<GameObject> gunsmodel;
  Ref<GameObject> LevelSelection;
  Ref<GameObject> optionPannel;
  Ref<Animation> anim;  // the animation player used last
  Ref<GameObject> loadingImage;
  Ref<GameObject> buyButton;
  Ref<GameObject> loading2;
  std::vector<std::string> tips;
  Ref<Text> tipsText;
  Ref<Text> loadingText;

  void FirstFrame() override;
  void Frame() override;

  void OptionPress();
  void OptionClose();
  void PlayButton();
  void GunSelectionBack();
  void GunSelectionPlay();
  void LevelSelectionBack();
  void LevelSelectionPlay();
  void YesExit();
  void NoExit();
  void MoreApps();
  void RateUs();
  void watchVideo();
  // Slides the forward object's clip in and the reverse object's clip back out from its end.
  void PlayAnimation(GameObject* forwardAnimObject, const std::string& forwardAnimName, GameObject* reverseAnimObject,
                     const std::string& reversedAnimName);

  static void Reflect(TypeBuilder<BeforeGameUIHandler>& b);

 private:
  void OpenDialog(GameObject* dialog);
  void CloseDialog(GameObject* dialog);
  // Plays the object's named clip at `speed`; backwards from the clip's end.
  void PlayClip(GameObject* object, const std::string& clip, float speed);
  void ButtonSound();
  void ShowTip();
};

}  // namespace hedgerow
