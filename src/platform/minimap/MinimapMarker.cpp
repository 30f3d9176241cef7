/*
 * Exposes the marker's fields and operations to reflection and works out its visibility afresh on
 * each call, so re-enabling the object brings back a marker that is still shown.
 */
#include "platform/minimap/MinimapMarker.h"

#include "platform/engine/GameObject.h"

namespace hedgerow {

void MinimapMarker::Reflect(TypeBuilder<MinimapMarker>& b) {
  b.Field("icon", &MinimapMarker::icon)
      .Field("color", &MinimapMarker::color)
      .Field("shown", &MinimapMarker::shown)
      .Op("Show", &MinimapMarker::Show)
      .Op("Hide", &MinimapMarker::Hide)
      .Op("SetShown", &MinimapMarker::SetShown);
}

bool MinimapMarker::Visible() const { return shown && IsActiveAndEnabled() && !Object().Destroying(); }

}  // namespace hedgerow
