/*
 * Reads and replaces a renderer's materials and counts the calls that change them. Both setters
 * compare first, so repeating a value leaves the count alone; writing to the public list directly
 * is not counted.
 */
#include "platform/render/Renderer.h"

namespace hedgerow {

const MaterialRef& Renderer::GetMaterial() const {
  // Static, so the reference returned for an empty list stays valid.
  static const MaterialRef none;
  return materials.empty() ? none : materials.front();
}

void Renderer::SetMaterial(const MaterialRef& material) {
  if (materials.empty()) {
    materials.push_back(material);
  } else {
    if (materials.front() == material) return;
    materials.front() = material;
  }
  ++materialChanges_;
}

void Renderer::SetMaterials(std::vector<MaterialRef> list) {
  if (list == materials) return;
  materials = std::move(list);
  ++materialChanges_;
}

void Renderer::Reflect(TypeBuilder<Renderer>& b) {
  b.Field("materials", &Renderer::materials)
      .Op("SetMaterial", &Renderer::SetMaterialNamed)
      .Op("Show", &Renderer::Show)
      .Op("Hide", &Renderer::Hide);
}

}  // namespace hedgerow
