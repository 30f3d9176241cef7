#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Image;

// The arrow that points the player at whoever just shot at him: framework enemies show it with
// every shot and hide it when one of them dies. One scene.
class hitDirection : public Component {
 public:
  static inline Ref<hitDirection> instance;  // reads empty once its scene is gone
  Ref<GameObject> target;                    // the player
  Ref<Image> direction;                      // the arrow
  Vec3 relativePos{0.0f};
  Quat rotation{1, 0, 0, 0};
  float rot = 0.0f;  // degrees

  void FirstFrame() override;

  // Turns the arrow towards `enemypos` as seen from `target`, and shows it (t) or hides it.
  void showHitDirection(GameObject* enemypos, bool t);

  static void Reflect(TypeBuilder<hitDirection>& b);
};

}  // namespace hedgerow
