#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The visible bullet that ends a level: it flies to the point it was fired at, slower at first
// and fast over the last half, its camera child plays out the finish near the end, and what it
// enters dies. On an object with a trigger volume and a kinematic body. The scene decides who
// fires it; no rule of the game does. One scene.
class BulletMover : public Component {
 public:
  static constexpr float kFarSpeed = 10.0f;       // units a second over the first half
  static constexpr float kNearSpeed = 28.0f;      // and over the second
  static constexpr float kFinishDistance = 2.0f;  // the camera child's "Finish" from here on
  static constexpr float kKillDamage = 1000.0f;
  static constexpr double kRemoveDelay = 2.0;  // game seconds from the hit to the bullet's end
  static constexpr double kBloodLifetime = 0.5;

  bool fire = false;
  Vec3 targetPoint{0.0f};
  float distance = 5000.0f;
  float targetDistance = 5.0f;
  AudioClip deathSound;
  TemplateRef blood;

  // Sends the bullet on its way to `hitPoint`.
  void BulletFired(const Vec3& hitPoint);
  // The same towards where `target` stands; what a scene binds, as bindings pass no points.
  void BulletFiredAt(GameObject* target);

  void Frame() override;
  void TriggerEnter(Collider& other) override;

  static void Reflect(TypeBuilder<BulletMover>& b);

 private:
  void HideLook();
  void EndAtHit();
};

}  // namespace hedgerow
