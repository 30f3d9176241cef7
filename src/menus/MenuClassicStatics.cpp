/*
 * Clears the static instance references of three menu screens together, so none carries over into
 * another run.
 */
#include "menus/MenuClassicStatics.h"

#include "menus/BeforeGameUIHandler.h"
#include "menus/GunsSelection.h"
#include "menus/LevelSelectionController.h"

namespace hedgerow {

void ResetClassicMenuStatics() {
  BeforeGameUIHandler::instance.Reset();
  GunsSelection::instance.Reset();
  LevelSelectionController::instance.Reset();
}

}  // namespace hedgerow
