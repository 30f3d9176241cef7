/*
 * Enters the first-person components into the given registry in one pass, pairing each C++ type
 * with the text name it is known by.
 */
#include "platform/fps/RegisterFps.h"

#include "platform/engine/Reflection.h"
#include "platform/fps/AmmoDisplay.h"
#include "platform/fps/CameraController.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/CharacterWalker.h"
#include "platform/fps/DamageRelay.h"
#include "platform/fps/DamageZone.h"
#include "platform/fps/Explosive.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NpcAI.h"
#include "platform/fps/Pickup.h"
#include "platform/fps/Ragdoll.h"
#include "platform/fps/WanderingAI.h"
#include "platform/fps/WeaponBehavior.h"

namespace hedgerow {

// The strings are independent of the C++ names: renaming a class does not change its string, while
// changing a string breaks data that still uses the old one. A new component needs both its
// include above and a line here.
void RegisterFpsComponents(Registry& registry) {
  registry.Register<FPSPlayer>("FPSPlayer");
  registry.Register<CharacterWalker>("CharacterWalker");
  registry.Register<CameraController>("CameraController");
  registry.Register<IronSights>("IronSights");
  registry.Register<WeaponBehavior>("WeaponBehavior");
  registry.Register<CharacterDamage>("CharacterDamage");
  registry.Register<DamageZone>("DamageZone");
  registry.Register<DamageRelay>("DamageRelay");
  registry.Register<NPCAttack>("NPCAttack");
  registry.Register<NpcAI>("NpcAI");
  registry.Register<WanderingAI>("WanderingAI");
  registry.Register<Ragdoll>("Ragdoll");
  registry.Register<Pickup>("Pickup");
  registry.Register<AmmoDisplay>("AmmoDisplay");
  registry.Register<Explosive>("Explosive");
}

}  // namespace hedgerow
