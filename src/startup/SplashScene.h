#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The first scene's two splash images, shown in turn before the main menu loads.
// Fields live one scene.
class SplashScene : public Component {
 public:
  static constexpr double kFirstSplashSeconds = 2.0;  // game time
  static constexpr double kGameSplashSeconds = 6.0;   // game time
  static constexpr const char* kNextScene = "MainMenu";

  Ref<GameObject> firstSplash;
  Ref<GameObject> gameSplash;
  Ref<AudioSource> firstSound;
  Ref<AudioSource> secondSound;
  Ref<AudioSource> logoSound;

  void FirstFrame() override;

  static void Reflect(TypeBuilder<SplashScene>& b) {
    b.Field("firstSplash", &SplashScene::firstSplash)
        .Field("gameSplash", &SplashScene::gameSplash)
        .Field("firstSound", &SplashScene::firstSound)
        .Field("secondSound", &SplashScene::secondSound)
        .Field("logoSound", &SplashScene::logoSound);
  }

 private:
  Routine ShowSplashes();
};

}  // namespace hedgerow
