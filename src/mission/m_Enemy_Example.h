#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// A turret: sweeps its gun from side to side with its sight line showing until an object with
// the target tag exists, then turns to it and fires a bullet body every `m_Rate` seconds. One scene.
class m_Enemy_Example : public Component {
 public:
  Ref<GameObject> m_Target;
  Ref<GameObject> Spawn_Position;
  Ref<GameObject> Canon;  // carries the sight line (a LineRenderer)
  std::string m_TargetTag = "Player";
  TemplateRef m_Bullet;  // a template with a Rigidbody
  float m_Rate = 2.0f;
  float m_Force = 2000.0f;
  float AmountRotation = 0.0f;  // degrees either side of the sweep
  float RateRotation = 5.0f;    // seconds between sweep directions
  float damp = 6.0f;

  void Frame() override;

  void Shoot();
  void GetNextPos();
  void SearchPlayer();

  const Vec3& SweepTarget() const { return NextPos; }
  double NextShotTime() const { return nextShotTime; }

  static void Reflect(TypeBuilder<m_Enemy_Example>& b);

 private:
  void ShowSightLine(bool visible);

  double nextShotTime = 0.0;
  double NextRate = 0.0;
  Vec3 NextPos{0.0f};  // Euler angles of the sweep direction
};

}  // namespace hedgerow
