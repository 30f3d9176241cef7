/*
 * Runs scene loads as coroutines that hold back activation until the scene is loaded and, if
 * asked, a key or button goes down.
 */
#include "startup/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace hedgerow {

namespace {
// A background load holds here until it may activate.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void SceneManager::Created() { Instance = this; }

void SceneManager::LoadNewSceneAsychronous(const std::string& sceneName, const std::string& sceneActivationInputKey,
                                           bool activateSceneAfterLoading) {
  StartRoutine(LoadAsync(sceneName, -1, sceneActivationInputKey, activateSceneAfterLoading));
}

void SceneManager::LoadNewSceneAsychronous(int sceneIndex, const std::string& sceneActivationInputKey,
                                           bool activateSceneAfterLoading) {
  StartRoutine(LoadAsync("", sceneIndex, sceneActivationInputKey, activateSceneAfterLoading));
}

// The strings are taken by value because the coroutine outlives the caller's arguments. An index
// of -1 selects loading by name.
Routine SceneManager::LoadAsync(std::string sceneName, int sceneIndex, std::string key, bool activate) {
  co_await NextFrame();
  Engine& engine = GetEngine();
  std::shared_ptr<AsyncLoad> load =
      sceneIndex >= 0 ? engine.LoadSceneAsync(sceneIndex) : engine.LoadSceneAsync(sceneName);
  if (!load) co_return;  // the engine has logged the missing scene
  // Set before the first wait on the load, so the scene cannot activate by itself.
  load->allowSceneActivation = false;
  load_ = load;
  // A press counts only in a frame where progress has already reached 0.9; one made at 0.5 is
  // ignored and must be repeated.
  while (!load->IsDone()) {
    // Progress never passes 0.9 before activation, so reaching it means fully loaded.
    if (load->Progress() >= kLoadedProgress && !load->allowSceneActivation)
      if (activate || KeyWentDown(key)) load->allowSceneActivation = true;
    co_await NextFrame();
  }
}

bool SceneManager::KeyWentDown(const std::string& key) const {
  Input& input = GetEngine().System<Input>();
  if (KeyFromName(key)) return input.GetKeyDown(key);
  return input.GetButtonDown(key);
}

}  // namespace hedgerow
