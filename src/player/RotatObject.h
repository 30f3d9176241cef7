#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// Spins a marker: every frame it turns by `rotateAxes` × 10 degrees about its own axes. The step is
// per frame, not per second, as the markers were tuned that way. One scene.
class RotatObject : public Component {
 public:
  static constexpr float kDegreesPerFrame = 10.0f;

  Vec3 rotateAxes{0.0f};

  void Frame() override { Object().Rotate(rotateAxes * kDegreesPerFrame); }

  static void Reflect(TypeBuilder<RotatObject>& b) { b.Field("rotateAxes", &RotatObject::rotateAxes); }
};

}  // namespace hedgerow
