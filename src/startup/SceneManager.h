#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

class AsyncLoad;

// The scene loader the menus use: loads in the background and activates the scene once it is
// loaded, at once or when the player presses a key or button.
class SceneManager : public Component {
 public:
  // The primary mouse button (a tap on a phone). An activation key is a name of Input's: a key
  // name such as "Space" is read as that key, any other name as a device button.
  static constexpr const char* kPrimaryMouseButton = "Fire1";

  // Process-wide; reads empty once its scene is gone.
  static inline Ref<SceneManager> Instance;

  void Created() override;

  void LoadNewSceneAsychronous(const std::string& sceneName, const std::string& sceneActivationInputKey,
                               bool activateSceneAfterLoading);
  void LoadNewSceneAsychronous(int sceneIndex, const std::string& sceneActivationInputKey,
                               bool activateSceneAfterLoading);

  // The load in progress, if any, so a loading screen can show its progress.
  const std::shared_ptr<AsyncLoad>& CurrentLoad() const { return load_; }

  static void Reflect(TypeBuilder<SceneManager>&) {}

 private:
  Routine LoadAsync(std::string sceneName, int sceneIndex, std::string key, bool activate);
  bool KeyWentDown(const std::string& key) const;

  std::shared_ptr<AsyncLoad> load_;
};

}  // namespace hedgerow
