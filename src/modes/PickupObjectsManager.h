#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// Puts taken health and weapon pickups back where they were, a few seconds later. One scene.
class PickupObjectsManager : public Component {
 public:
  enum WeaponKind { MP5 = 0, AK47 = 1 };
  static constexpr int kHealthDelayMin = 5, kHealthDelayMax = 9;  // whole game seconds, both ends
  static constexpr int kWeaponDelayMin = 10, kWeaponDelayMax = 14;

  static inline Ref<PickupObjectsManager> Instance;  // process-wide; reads empty once its scene is gone

  TemplateRef healthObject;
  TemplateRef mp5Object;
  TemplateRef ak47Object;
  Ref<GameObject> weaponObjectsParent;
  Ref<GameObject> healthObjectsParent;

  void Created() override;

  void SpawnHealth(const Vec3& position);
  void SpawnWeapon(int kind, const Vec3& position);

  static void Reflect(TypeBuilder<PickupObjectsManager>& b);

 private:
  // For pickup bindings, which pass the pickup itself: its place is where the new one goes.
  void SpawnHealthAt(GameObject* pickup);
  void SpawnMP5At(GameObject* pickup);
  void SpawnAK47At(GameObject* pickup);
  Routine SpawnLater(TemplateRef pickup, Vec3 position, Ref<GameObject> parent, int delaySeconds);
};

}  // namespace hedgerow
