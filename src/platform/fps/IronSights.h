#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;
class WeaponBehavior;

// Places the gun in hand: at the hip, at the sights while zoomed, lowered while running, and
// shifted down by `switchMove` while the inventory changes weapons. It eases the gun object's local
// position towards that place every frame. One scene.
class IronSights : public Component {
 public:
  Ref<GameObject> gun;     // the transform that is moved
  Ref<GameObject> gunObj;  // the weapon's object
  Ref<WeaponBehavior> weaponBehavior;
  Ref<FPSPlayer> player;    // found in the parents or as the scene's player when empty
  float switchMove = 0.0f;  // vertical offset while switching (the inventory sets it)
  bool reloading = false;   // a reload of the weapon in hand is under way
  Vec3 hipPosition{0.25f, -0.25f, 0.5f};
  Vec3 sightsPosition{0.0f, -0.15f, 0.4f};
  Vec3 sprintOffset{0.0f, -0.15f, -0.1f};
  float reloadDrop = 0.1f;  // how far the gun dips while reloading
  float moveSpeed = 10.0f;  // share of the remaining way covered per second

  // Where the gun is heading this frame.
  Vec3 TargetPosition() const;

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<IronSights>& b);
};

}  // namespace hedgerow
