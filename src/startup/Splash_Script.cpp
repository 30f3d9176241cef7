/*
 * Shows the loading picture if one is set, waits in real time, then loads the next scene.
 */
#include "startup/Splash_Script.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

void Splash_Script::LoadNextScene() { StartRoutine(ShowLoading()); }

Routine Splash_Script::ShowLoading() {
  if (loading) loading->SetActive(true);
  co_await WaitForSecondsRealtime(kLoadingSeconds);
  GetEngine().LoadScene(kNextScene);
}

}  // namespace hedgerow
