#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// The loading picture the first scene shows between the consent pop-up and the main menu.
class Splash_Script : public Component {
 public:
  // Real time, so a paused game still moves on.
  static constexpr double kLoadingSeconds = 4.0;
  static constexpr const char* kNextScene = "MainMenu";

  Ref<GameObject> loading;

  void LoadNextScene();

  static void Reflect(TypeBuilder<Splash_Script>& b) {
    b.Field("loading", &Splash_Script::loading).Op("LoadNextScene", &Splash_Script::LoadNextScene);
  }

 private:
  Routine ShowLoading();
};

}  // namespace hedgerow
