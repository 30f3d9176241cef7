/*
 * Empties all seven process-wide slots, so each peer counts as absent until refilled.
 */
#include "mission/ShotPeers.h"

namespace hedgerow {

void ShotPeers::Clear() {
  ArmorFillImage = nullptr;
  PickButton = nullptr;
  GrenadeButton = nullptr;
  ActiveNextCover = nullptr;
  DamageZombie = nullptr;
  StopZombie = nullptr;
  DamageCivilian = nullptr;
}

}  // namespace hedgerow
