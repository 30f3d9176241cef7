#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/MaterialRef.h"

namespace hedgerow {

// Draws its object with a list of materials. It is visible while active and enabled, so hiding a
// renderer means disabling it.
class Renderer : public Component {
 public:
  std::vector<MaterialRef> materials;

  // The first material, or an empty one.
  const MaterialRef& GetMaterial() const;
  // Replaces the first material (adding it to an empty list).
  void SetMaterial(const MaterialRef& material);
  void SetMaterialNamed(const std::string& name) { SetMaterial(MaterialRef{name}); }
  void SetMaterials(std::vector<MaterialRef> list);
  // How many times a call changed the materials; a call that sets what is there already does not count.
  int MaterialChanges() const { return materialChanges_; }

  bool IsVisible() const { return IsActiveAndEnabled(); }
  void Show() { SetEnabled(true); }
  void Hide() { SetEnabled(false); }

  static void Reflect(TypeBuilder<Renderer>& b);

 private:
  int materialChanges_ = 0;
};

}  // namespace hedgerow
