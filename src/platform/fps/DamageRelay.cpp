/*
 * Finds the player a collider belongs to, and records each hit before handing it to the game's
 * rules.
 */
#include "platform/fps/DamageRelay.h"

#include "platform/fps/CameraController.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"

namespace hedgerow {

void DamageRelay::Resolve() {
  // A player found or assigned earlier is kept; while there is none, each Player() call searches
  // again, with the Fps system's player as the last resort.
  if (player) return;
  Fps& fps = GetEngine().System<Fps>();
  if (GameObject* cam = fps.MainCamera())
    if (auto* control = cam->GetComponent<CameraController>()) player = control->Player();
  if (!player) player = Object().GetComponentInParent<FPSPlayer>();
  if (!player) player = fps.Player();
}

void DamageRelay::FirstFrame() { Resolve(); }

FPSPlayer* DamageRelay::Player() {
  Resolve();
  return player.Get();
}

void DamageRelay::ApplyDamage(float damage) {
  // Stored first, so the rule can already read this hit's amount from the relay.
  lastDamage = damage;
  GetEngine().System<Fps>().Rules().RelayDamage(*this, damage);
}

void DamageRelay::Reflect(TypeBuilder<DamageRelay>& b) {
  b.Field("player", &DamageRelay::player)
      .Field("lastDamage", &DamageRelay::lastDamage)
      .Op("ApplyDamage", &DamageRelay::ApplyDamage);
}

}  // namespace hedgerow
