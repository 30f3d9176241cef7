#pragma once
#include <string_view>

#include "platform/engine/Component.h"

namespace hedgerow {

// A scene-wide manager: resets the time scale and the player's health when its scene starts.
class GameManager : public Component {
 public:
  static constexpr int MAX_PLAYER_LEVEL = 10;
  static constexpr int PLAYER_MAX_HEALTH = 100;
  static constexpr std::string_view Tutorial_key_Prefs = "Tutorial_Shown";

  // Process-wide.
  static inline Ref<GameManager> Instance;
  static inline int PlayerHealth = PLAYER_MAX_HEALTH;

  void Created() override;
  void FirstFrame() override;

  // Activates `go` after `time` seconds of game time.
  void Timer_To_Activate_Object(float time, GameObject* go);

  static void Reflect(TypeBuilder<GameManager>&) {}

 private:
  Routine ActivateLater(float time, Ref<GameObject> go);
};

}  // namespace hedgerow
