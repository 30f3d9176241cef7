#pragma once
#include "platform/engine/Math.h"

namespace hedgerow {

// What the scene editor draws for a Gizmo.
struct GizmoMark {
  enum class Shape { Sphere, WireCube };
  Shape shape = Shape::WireCube;
  Color color;
  float size = 1.0f;  // the sphere's radius or the cube's edge
};

}  // namespace hedgerow
