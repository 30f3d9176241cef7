#pragma once
#include "platform/engine/Component.h"
#include "player/GizmoMark.h"

namespace hedgerow {

// An editor marker: a centre of mass ("COM") is a small red sphere, anything else a unit wire cube
// in `color`. It has no hooks: nothing of it exists in play. One scene.
class Gizmo : public Component {
 public:
  static constexpr const char* kCentreOfMassName = "COM";
  static constexpr float kCentreOfMassRadius = 0.01f;
  static constexpr float kCubeSize = 1.0f;

  Color color;

  // What the editor draws for this object.
  GizmoMark Mark() const;

  static void Reflect(TypeBuilder<Gizmo>& b) { b.Field("color", &Gizmo::color); }
};

}  // namespace hedgerow
