#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// One gun model of the gun screen's carousel, with the values the scene gives it. Lives one scene.
class Menu_Gun : public Component {
 public:
  int ID = 0;  // gun index: the selected-gun value and the ownership key number
  std::string gunName;
  int coinsToUnlock = 0;
  bool isLocked = false;  // recomputed from the store each time the gun screen opens
  // Stat bar values, 0 to 1.
  float power = 0.0f;
  float stability = 0.0f;
  float zoom = 0.0f;
  float capacity = 0.0f;

  static void Reflect(TypeBuilder<Menu_Gun>& b);
};

}  // namespace hedgerow
