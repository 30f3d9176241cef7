#include "menus/MenuMainStatics.h"

#include "core/RewardPeers.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuManager.h"

namespace hedgerow {

void ResetMainMenuStatics() {
  MenuManager::Instance.Reset();
  MainMenu_ViewPresenter::instance.Reset();
  RewardPeers::OnCoinClaimReward = nullptr;
}

}  // namespace hedgerow
