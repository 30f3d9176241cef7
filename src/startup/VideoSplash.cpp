#include "startup/VideoSplash.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace hedgerow {

void VideoSplash::FirstFrame() {
  // A negative length in a scene file would otherwise skip the video altogether.
  Invoke("LoadMainMenu", std::max(0.0, double(videoClipLength)) + kAfterVideoSeconds);
}

void VideoSplash::LoadMainMenu() { GetEngine().LoadScene(kNextScene); }

}  // namespace hedgerow
