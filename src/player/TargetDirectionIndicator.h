#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Image;
class Text;

// The on-screen arrow towards the current target with the distance to it in whole metres, brought
// up to date every physics step while a target is set. Other components choose the target through
// `instance`. One scene; `instance` is process-wide and reads empty once its scene is gone.
class TargetDirectionIndicator : public Component {
 public:
  static constexpr float kArrowOffset = 100.0f;  // degrees: the arrow image is drawn turned

  static inline Ref<TargetDirectionIndicator> instance;

  Ref<GameObject> targetpos;
  Ref<GameObject> player;
  Ref<Image> direction;
  Ref<Text> distancText;
  float distance = 0.0f;
  int dist = 0;
  Quat rotation{1, 0, 0, 0};
  Vec3 relativePos{0.0f};
  float rot = 0.0f;

  void FirstFrame() override;
  void PhysicsStep() override;

  static void Reflect(TypeBuilder<TargetDirectionIndicator>& b);
};

}  // namespace hedgerow
