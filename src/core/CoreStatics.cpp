/*
 * Gathers the resets of core's process-wide state in one function, so a new mutable static needs a
 * line here or in one of the resets it calls.
 */
#include "core/CoreStatics.h"

#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/Constants.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/RemoteValues.h"

namespace hedgerow {

void ResetCoreStatics() {
  Constants::ResetToDefaults();
  AdsManager::CURRMODE = -1;
  AdsManager::Instance.Reset();
  DataManager::Instance.Reset();
  CustomAnalytics::ConsentValue = -1;
  AdsUtility::storeWebHost = std::string(AdsUtility::kStoreWebHost);
  AdsManager::ClearRewardListeners();
  RemoteValues::Discard();
}

}  // namespace hedgerow
