#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// A splash video, followed by the main menu once the clip has played.
// The runtime has no video player, so the scene gives the clip's length.
class VideoSplash : public Component {
 public:
  static constexpr double kAfterVideoSeconds = 2.0;  // game time
  static constexpr const char* kNextScene = "MainMenu";

  Ref<GameObject> videoPlayer;               // the object that shows the video
  float videoClipLength = 0.0f;              // seconds
  std::string sceneNameToLoad = "MainMenu";  // kept for the scene files; the menu is always next

  void FirstFrame() override;
  void LoadMainMenu();

  static void Reflect(TypeBuilder<VideoSplash>& b) {
    b.Field("videoPlayer", &VideoSplash::videoPlayer)
        .Field("videoClipLength", &VideoSplash::videoClipLength)
        .Field("sceneNameToLoad", &VideoSplash::sceneNameToLoad)
        .Op("LoadMainMenu", &VideoSplash::LoadMainMenu);
  }
};

}  // namespace hedgerow
