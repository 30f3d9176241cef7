/*
 * Ties player component types to the names scenes look them up by, and separately empties the
 * static references that outlive a single scene.
 */
#include "player/RegisterPlayer.h"

#include "platform/engine/Reflection.h"
#include "player/DI_Controller.h"
#include "player/InputControl.h"
#include "player/LaserScope.h"
#include "player/PlayerControls_ViewPresenter.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/StartFiring.h"
#include "player/ZoomSliderManager.h"

namespace hedgerow {

void RegisterPlayerComponents(Registry& registry) {
  // The string is what scenes depend on, not the C++ type name, so a class can be renamed freely
  // as long as its string stays the same.
  registry.Register<InputControl>("InputControl");
  registry.Register<PlayerControls_ViewPresenter>("PlayerControls_ViewPresenter");
  registry.Register<DI_Controller>("DI_Controller");
  registry.Register<PlayerWeapons>("PlayerWeapons");
  registry.Register<SmoothMouseLook>("SmoothMouseLook");
  registry.Register<ZoomSliderManager>("ZoomSliderManager");
  registry.Register<LaserScope>("LaserScope");
  registry.Register<StartFiring>("StartFiring");
}

void ResetPlayerStatics() {
  PlayerControls_ViewPresenter::instance.Reset();
  ControlPanel::Instance.Reset();
  LaserScope::ClearOnCharacterDied();
}

}  // namespace hedgerow
