/*
 * Shows two splash images one after the other on a timed routine, then starts loading the next
 * scene. A missing image is skipped, but its wait still runs.
 */
#include "startup/SplashScene.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

void SplashScene::FirstFrame() {
  if (firstSplash) firstSplash->SetActive(true);
  StartRoutine(ShowSplashes());
}

Routine SplashScene::ShowSplashes() {
  co_await WaitForSeconds(kFirstSplashSeconds);
  if (firstSplash) firstSplash->SetActive(false);
  if (gameSplash) gameSplash->SetActive(true);
  co_await WaitForSeconds(kGameSplashSeconds);
  GetEngine().LoadSceneAsync(kNextScene);
}

}  // namespace hedgerow
