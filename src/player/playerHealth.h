#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;
class Slider;

// The health bar: gives the player the level's starting health, shows his hit points every frame
// and, the first time the bar is empty, fails the mission (once). One scene.
class playerHealth : public Component {
 public:
  Ref<FPSPlayer> player;
  Ref<Slider> healthSlider;  // the slider on this object wins when there is one
  bool fail = false;
  std::vector<float> playerHealth_Value;  // starting health by level index

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<playerHealth>& b);
};

}  // namespace hedgerow
