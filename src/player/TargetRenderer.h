#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/MaterialRef.h"

namespace hedgerow {

class Renderer;

// Follows the see-through view (Constants::transparent): while it is on, the target is drawn with
// its outline material and its box and mesh colliders are off, so shots and walkers pass; when it
// goes off, the normal material and the colliders come back. Each change is applied once. One
// scene.
class TargetRenderer : public Component {
 public:
  Ref<Renderer> r;  // this object's renderer when not set
  std::string s;    // the outline shader; set by scenes, not read
  MaterialRef outlineMaterial;
  MaterialRef normalMaterial;
  bool hide = true;
  bool nothide = true;

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<TargetRenderer>& b);

 private:
  void SetColliders(bool enabled);
};

}  // namespace hedgerow
