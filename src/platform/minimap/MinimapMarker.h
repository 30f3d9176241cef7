#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// Puts its object on every minimap of the scene while it is shown, enabled and its object active.
class MinimapMarker : public Component {
 public:
  std::string icon;
  Color color;
  bool shown = true;

  static void Reflect(TypeBuilder<MinimapMarker>& b);

  void Show() { shown = true; }
  void Hide() { shown = false; }
  void SetShown(bool value) { shown = value; }
  // Shown, enabled, and its object live and active.
  bool Visible() const;
};

}  // namespace hedgerow
