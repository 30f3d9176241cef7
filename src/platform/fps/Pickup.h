#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;

// An item on an object tagged "Usable" that the player takes with the use input while it is in
// front of him: health (up to the maximum), ammunition for the weapon in hand, and any bound
// operations (a weapon grant, for instance). The item goes unless `keep`. One scene.
class Pickup : public Component {
 public:
  float healthAmount = 0.0f;
  int ammoAmount = 0;
  std::vector<Binding> onPickedUp;
  AudioClip pickupSound;
  bool keep = false;
  bool taken = false;

  // Returns false when it was taken already.
  bool PickUp(FPSPlayer& player);

  static void Reflect(TypeBuilder<Pickup>& b);
};

}  // namespace hedgerow
