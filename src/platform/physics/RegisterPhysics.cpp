/*
 * Registers the four collider types, the character mover and the rigid body with the given
 * registry, each under a string equal to its C++ class name; PhysicsWorld is absent because it is
 * an engine system, not a component.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hedgerow {

void RegisterPhysicsComponents(Registry& registry) {
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<CharacterMover>("CharacterMover");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace hedgerow
