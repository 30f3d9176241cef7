#include "platform/fps/Ragdoll.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

void Ragdoll::PushAll(GameObject& root, const Vec3& impulse) {
  auto bodies = root.GetComponentsInChildren<Rigidbody>();
  float total = 0.0f;
  for (auto* b : bodies) total += b->mass;
  if (total <= 0.0f) return;
  // Each body gets its share, so the limbs fly together rather than the light ones off alone.
  for (auto* b : bodies) b->AddForce(impulse * (b->mass / total), ForceMode::Impulse);
}

void Ragdoll::Push(const Vec3& impulse) { PushAll(Object(), impulse); }

int Ragdoll::BodyCount() const { return static_cast<int>(Object().GetComponentsInChildren<Rigidbody>().size()); }

void Ragdoll::FirstFrame() {
  if (removeAfter > 0.0f) GetEngine().Destroy(&Object(), removeAfter);
}

void Ragdoll::Reflect(TypeBuilder<Ragdoll>& b) { b.Field("removeAfter", &Ragdoll::removeAfter); }

}  // namespace hedgerow
