/*
 * Opens a chosen store page through the application service and hides the pop-up's own object when
 * it is closed.
 */
#include "core/MoreGames.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

void MoreGames::GameClicked(std::string id) { GetEngine().GetServices().Application().OpenUrl(kStoreDeepLink + id); }

void MoreGames::OnMoreGamesCross() { Object().SetActive(false); }

}  // namespace hedgerow
