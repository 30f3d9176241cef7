#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

class Text;

// The ammunition readout (the player's ammunition display template): after each frame it writes
// the weapon in hand's rounds into its Text, "clip / spare", or just the count without a clip;
// empty without a weapon. One scene.
class AmmoDisplay : public Component {
 public:
  Ref<Text> label;  // found on this object or its children when empty
  std::string shown;

  void AfterFrame() override;

  static void Reflect(TypeBuilder<AmmoDisplay>& b);
};

}  // namespace hedgerow
