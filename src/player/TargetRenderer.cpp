/*
 * Polls a global flag and swaps material and colliders together, with two latches that keep the
 * swap from repeating every frame.
 */
#include "player/TargetRenderer.h"

#include "core/Constants.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Renderer.h"

namespace hedgerow {

void TargetRenderer::FirstFrame() {
  if (!r) r = GetComponent<Renderer>();
}

void TargetRenderer::SetColliders(bool enabled) {
  // An object may have either collider, both or neither.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(enabled);
  if (auto* mesh = GetComponent<MeshCollider>()) mesh->SetEnabled(enabled);
}

void TargetRenderer::Frame() {
  if (Constants::transparent && hide) {
    hide = false;
    SetColliders(false);
    if (r) r->SetMaterial(outlineMaterial);
    nothide = true;
  }
  // Both latches start true, so the first frame applies whichever state the flag calls for. After
  // that they stay opposite, and only a change of the flag gets through.
  if (!Constants::transparent && nothide) {
    hide = true;
    nothide = false;
    SetColliders(true);
    if (r) r->SetMaterial(normalMaterial);
  }
}

void TargetRenderer::Reflect(TypeBuilder<TargetRenderer>& b) {
  using T = TargetRenderer;
  b.Field("r", &T::r)
      .Field("s", &T::s)
      .Field("outlineMaterial", &T::outlineMaterial)
      .Field("normalMaterial", &T::normalMaterial)
      .Field("hide", &T::hide)
      .Field("nothide", &T::nothide);
}

}  // namespace hedgerow
