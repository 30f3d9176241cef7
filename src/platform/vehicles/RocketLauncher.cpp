/*
 * Fires rockets from a template and keeps the reload clock. LaunchRocket checks the template and
 * Ready, places the copy, works out whose side it belongs to and hands that to the rocket. Only a
 * launch that produced an object plays the sound, is counted and restarts the reload.
 */
#include "platform/vehicles/RocketLauncher.h"

#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/Rocket.h"

namespace hedgerow {

// lastLaunchTime starts at -1000, so with the default reload of 1 second the first shot is ready
// at game time 0 (0 + 1000 >= 1).
bool RocketLauncher::Ready() const { return GetTime().gameTime - lastLaunchTime >= reloadTime; }

GameObject* RocketLauncher::LaunchRocket() {
  if (rocket.Empty() || !Ready()) return nullptr;
  Engine& engine = GetEngine();
  GameObject* from = launchPoint ? launchPoint.Get() : &Object();
  const Vec3 dir = from->Forward();
  GameObject* shot = engine.Instantiate(rocket, from->Position(), LookRotation(dir));
  if (!shot) return nullptr;
  // A launcher in the player's hands credits the player and never hits him.
  FPSPlayer* player = Object().GetComponentInParent<FPSPlayer>();
  // With no player above it, the launcher's side is its topmost parent, which is also passed on as
  // the attacker.
  GameObject* side = &Object();
  while (side->Parent()) side = side->Parent();
  if (player) side = &player->Object();
  // A template without a Rocket but with a body is simply given the velocity; no side or attacker
  // goes with it.
  if (auto* r = shot->GetComponent<Rocket>())
    r->Launch(dir, launchSpeed, side, player ? &player->Object() : side, player != nullptr);
  else if (auto* body = shot->GetComponent<Rigidbody>())
    body->velocity = dir * launchSpeed;
  engine.System<Fps>().PlaySound(launchSound, Object());
  ++rocketsLaunched;
  lastLaunchTime = GetTime().gameTime;
  return shot;
}

void RocketLauncher::ShowCrosshair(bool show) {
  if (crosshair) crosshair->SetActive(show);
}

bool RocketLauncher::CrosshairShown() const { return crosshair && crosshair->ActiveSelf(); }

void RocketLauncher::Reflect(TypeBuilder<RocketLauncher>& b) {
  b.Field("rocket", &RocketLauncher::rocket)
      .Field("launchPoint", &RocketLauncher::launchPoint)
      .Field("crosshair", &RocketLauncher::crosshair)
      .Field("launchSpeed", &RocketLauncher::launchSpeed)
      .Field("reloadTime", &RocketLauncher::reloadTime)
      .Field("launchSound", &RocketLauncher::launchSound)
      .Field("rocketsLaunched", &RocketLauncher::rocketsLaunched)
      .Op("LaunchRocket", &RocketLauncher::LaunchRocket)
      .Op("ShowCrosshair", &RocketLauncher::ShowCrosshair);
}

}  // namespace hedgerow
