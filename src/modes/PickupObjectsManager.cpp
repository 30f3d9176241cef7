/*
 * Schedules replacements for collected pickups. The public calls and the scene bindings all lead
 * to SpawnLater, which waits a randomly drawn number of seconds and then instantiates the template
 * under the matching parent. Each request starts its own routine on this component, so several can
 * be pending at once.
 */
#include "modes/PickupObjectsManager.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

void PickupObjectsManager::Reflect(TypeBuilder<PickupObjectsManager>& b) {
  b.Field("healthObject", &PickupObjectsManager::healthObject)
      .Field("mp5Object", &PickupObjectsManager::mp5Object)
      .Field("ak47Object", &PickupObjectsManager::ak47Object)
      .Field("weaponObjectsParent", &PickupObjectsManager::weaponObjectsParent)
      .Field("healthObjectsParent", &PickupObjectsManager::healthObjectsParent)
      .Op("SpawnHealth", &PickupObjectsManager::SpawnHealthAt)
      .Op("SpawnMP5", &PickupObjectsManager::SpawnMP5At)
      .Op("SpawnAK47", &PickupObjectsManager::SpawnAK47At);
}

void PickupObjectsManager::Created() { Instance = this; }

void PickupObjectsManager::SpawnHealth(const Vec3& position) {
  // Range leaves out its upper bound, so the + 1 makes 9 possible and the delay is 5, 6, 7, 8 or 9
  // seconds.
  const int delay = GetEngine().GetRandom().Range(kHealthDelayMin, kHealthDelayMax + 1);
  StartRoutine(SpawnLater(healthObject, position, healthObjectsParent, delay));
}

void PickupObjectsManager::SpawnWeapon(int kind, const Vec3& position) {
  const int delay = GetEngine().GetRandom().Range(kWeaponDelayMin, kWeaponDelayMax + 1);
  // Any kind other than AK47 takes the MP5 template, so an unknown value does not fail.
  StartRoutine(SpawnLater(kind == AK47 ? ak47Object : mp5Object, position, weaponObjectsParent, delay));
}

// The place is read now and carried by value, so the pickup itself is not needed once the wait
// begins.
void PickupObjectsManager::SpawnHealthAt(GameObject* pickup) {
  if (pickup) SpawnHealth(pickup->Position());
}

void PickupObjectsManager::SpawnMP5At(GameObject* pickup) {
  if (pickup) SpawnWeapon(MP5, pickup->Position());
}

void PickupObjectsManager::SpawnAK47At(GameObject* pickup) {
  if (pickup) SpawnWeapon(AK47, pickup->Position());
}

Routine PickupObjectsManager::SpawnLater(TemplateRef pickup, Vec3 position, Ref<GameObject> parent, int delaySeconds) {
  co_await WaitForSeconds(delaySeconds);
  if (pickup.Empty()) {
    GetEngine().GetLog().Warning("PickupObjectsManager: no pickup template; none spawned");
    co_return;
  }
  GetEngine().Instantiate(pickup, position, QuatIdentity(), parent.Get());
  GetEngine().GetLog().Info("New Health Spawned");
}

}  // namespace hedgerow
