#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Animation;

// A parked prop that plays its "Parking" clip from the start of the scene. One scene.
class PlayParkingAnimation : public Component {
 public:
  static inline const char* kClip = "Parking";

  Ref<Animation> m_Animation;

  void FirstFrame() override;

  static void Reflect(TypeBuilder<PlayParkingAnimation>& b);
};

}  // namespace hedgerow
