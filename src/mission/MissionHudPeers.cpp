/*
 * Empties the six peer slots together, so that their steps are skipped until refilled.
 */
#include "mission/MissionHudPeers.h"

namespace hedgerow {

void MissionHudPeers::Clear() {
  ClaimGun = nullptr;
  RunWeaponSetUp = nullptr;
  SetLookSensitivity = nullptr;
  HideEnemyTargetMarkers = nullptr;
  Give_1_Grenade = nullptr;
  RefreshCoinDisplay = nullptr;
}

}  // namespace hedgerow
