/*
 * Clears two static menu references and also the free-coins listener, which AdsManager holds apart
 * from the panel's own reference.
 */
#include "menus/MenuMainStatics.h"

#include "core/AdsManager.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuManager.h"

namespace hedgerow {

void ResetMainMenuStatics() {
  MenuManager::Instance.Reset();
  MainMenu_ViewPresenter::instance.Reset();
  AdsManager::SetRewardListener(AdsManager::MODE_FREECOINS, nullptr);
}

}  // namespace hedgerow
