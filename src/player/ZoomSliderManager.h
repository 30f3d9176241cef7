#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Slider;
class WeaponBehavior;

// Binds the mission screen's zoom slider to the zoom of the weapon in hand: the slider runs from
// the weapon's starting zoom (least) down to its narrowest. One scene.
class ZoomSliderManager : public Component {
 public:
  Ref<Slider> sd;
  Ref<WeaponBehavior> wb;

  // Bound to the zoom button: the slider starts again from the weapon in hand.
  void ZoomPressed();
  // Bound to the slider's value-changed event.
  void OnZoomValueChange();

  void FirstFrame() override;

  static void Reflect(TypeBuilder<ZoomSliderManager>& b);

 private:
  void ResetSlider();
};

}  // namespace hedgerow
