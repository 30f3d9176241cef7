/*
 * Binds core's component classes to the name strings that scene files use, so changing a string
 * here breaks scenes that name it.
 */
#include "core/RegisterCore.h"

#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "core/MoreGames.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterCoreComponents(Registry& registry) {
  registry.Register<Constants>("Constants");
  registry.Register<DataManager>("_DataManager");
  registry.Register<AdsManager>("AdsManager");
  registry.Register<MoreGames>("MoreGames");
}

}  // namespace hedgerow
