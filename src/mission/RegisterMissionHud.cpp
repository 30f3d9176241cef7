/*
 * Registers the two HUD components by name and clears the class-wide references they leave behind.
 */
#include "mission/RegisterMissionHud.h"

#include "core/AdsManager.h"
#include "mission/RewardedVideo.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterMissionHudComponents(Registry& registry) {
  registry.Register<SceneUIManager>("SceneUIManager");
  registry.Register<RewardedVideo>("RewardedVideo");
}

void ResetMissionHudStatics() {
  SceneUIManager::instance.Reset();
  // The facade keeps listeners per kind, so each kind is cleared separately.
  AdsManager::SetRewardListener(AdsManager::MODE_DOUBLE_COINS, nullptr);
  AdsManager::SetRewardListener(AdsManager::MODE_REVIVE, nullptr);
}

}  // namespace hedgerow
