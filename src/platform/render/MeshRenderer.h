#pragma once
#include "platform/render/Renderer.h"

namespace hedgerow {

// A renderer of a solid model (vehicle lights, torch cones, targets); found as a Renderer too.
class MeshRenderer : public Renderer {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& b) { b.Base<Renderer>(); }
};

}  // namespace hedgerow
