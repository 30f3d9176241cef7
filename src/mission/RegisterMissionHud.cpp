#include "mission/RegisterMissionHud.h"

#include "core/RewardPeers.h"
#include "mission/MissionHudPeers.h"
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
  RewardPeers::Double_Coins = nullptr;
  RewardPeers::Revive_Video = nullptr;
  MissionHudPeers::Clear();
}

}  // namespace hedgerow
