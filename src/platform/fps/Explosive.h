#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// Something that blows up (a thrown grenade, a rocket): after `fuseTime` once armed, on contact
// with `explodeOnContact`, or when told. The blast damages every CharacterDamage and player with
// a collider within `radius` once, by `damage` fading linearly to nothing at the edge; pushes the
// bodies; tells FpsRules::ExplosionHit of every collider; spawns its effect and destroys itself.
class Explosive : public Component {
 public:
  float damage = 100.0f;
  float radius = 5.0f;
  float force = 10.0f;
  float fuseTime = 0.0f;  // 0: no fuse
  bool explodeOnContact = false;
  bool hurtsPlayer = true;
  TemplateRef explosionEffect;
  float effectLifetime = 3.0f;
  AudioClip explosionSound;
  Ref<GameObject> attacker;  // who gets the credit
  bool fromPlayer = false;
  bool exploded = false;
  Ref<GameObject> ignoreRoot;  // contacts with this hierarchy do not set it off

  void Explode();

  void FirstFrame() override;
  void Frame() override;
  void ContactEnter(const Contact& contact) override;

  static void Reflect(TypeBuilder<Explosive>& b);

 private:
  double fuseEnd_ = 0.0;
};

}  // namespace hedgerow
