/*
 * Chooses the marker's shape, colour and size by comparing the object's exact name.
 */
#include "player/Gizmo.h"

namespace hedgerow {

GizmoMark Gizmo::Mark() const {
  if (Object().Name() == kCentreOfMassName) return {GizmoMark::Shape::Sphere, Color{1, 0, 0, 1}, kCentreOfMassRadius};
  return {GizmoMark::Shape::WireCube, color, kCubeSize};
}

}  // namespace hedgerow
