/*
 * Fans two whole-game calls out to the game's folders: one fills a registry with component
 * classes, the other puts class-wide values back to their start state.
 */
#include "game/RegisterGame.h"

#include "audio/RegisterAudioGame.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "language/RegisterLanguage.h"
#include "menus/MenuClassicStatics.h"
#include "menus/MenuMainStatics.h"
#include "menus/RegisterMenusClassic.h"
#include "menus/RegisterMenusMain.h"
#include "menus/RegisterMenusShop.h"
#include "mission/RegisterMissionHud.h"
#include "mission/RegisterMissionLevel.h"
#include "mission/RegisterMissionRules.h"
#include "modes/RegisterModes.h"
#include "player/RegisterPlayer.h"
#include "player/RegisterPlayerVehicles.h"
#include "startup/RegisterStartup.h"
#include "startup/StartupStatics.h"

namespace hedgerow {

// The wholeness check runs this on a fresh registry and takes away the platform's names, so a
// class left out of these calls also goes missing from its list of game classes.
void RegisterGameComponents(Registry& registry) {
  RegisterCoreComponents(registry);
  RegisterGameAudioComponents(registry);
  RegisterLanguageComponents(registry);
  RegisterStartupComponents(registry);
  RegisterMissionHudComponents(registry);
  RegisterMissionLevelComponents(registry);
  RegisterMissionRulesComponents(registry);
  RegisterPlayerVehicleComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterModesComponents(registry);
  RegisterMainMenuComponents(registry);
  RegisterShopComponents(registry);
  RegisterClassicMenuComponents(registry);
}

// Takes no registry, as it works on state shared across the process. A folder that gains a
// class-wide value needs its reset called here, or the value outlives the reset.
void ResetGameStatics() {
  ResetCoreStatics();
  ResetStartupStatics();
  ResetMissionHudStatics();
  ResetMissionLevelStatics();
  ResetMissionRulesStatics();
  ResetPlayerVehicleStatics();
  ResetPlayerStatics();
  ResetModesStatics();
  ResetMainMenuStatics();
  ResetClassicMenuStatics();
}

}  // namespace hedgerow
