#include "player/ZoomSliderManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/ui/Slider.h"

namespace hedgerow {

void ZoomSliderManager::FirstFrame() { ResetSlider(); }

void ZoomSliderManager::ZoomPressed() {
  if (GetComponent<Slider>()) ResetSlider();
}

void ZoomSliderManager::ResetSlider() {
  Log& log = GetEngine().GetLog();
  sd = GetComponent<Slider>();
  wb = GetEngine().FindObjectOfType<WeaponBehavior>();
  WeaponBehavior* weapon = wb.Get();
  Slider* slider = sd.Get();
  if (!weapon || !slider) {
    log.Info("ZoomSliderManager: no slider or weapon in hand");
    return;
  }
  weapon->zoomFOV = weapon->startZoomFOV;
  log.Info("ZoomSliderManager: weapon " + weapon->Object().Name() + " zoom " + std::to_string(weapon->zoomFOV));
  // The maximum first: a minimum above the old maximum would drag it along.
  slider->SetMaxValue(weapon->zoomFOV);
  slider->SetMinValue(weapon->maxZoomFOV);
  log.Info("ZoomSliderManager: slider " + std::to_string(slider->MinValue()) + " to " +
           std::to_string(slider->MaxValue()));
  // Moving the limits may have moved the value, and the change event wrote it into the weapon.
  slider->SetValue(slider->MaxValue());
  weapon->zoomFOV = slider->MaxValue();
}

void ZoomSliderManager::OnZoomValueChange() {
  if (!wb || !sd) return;
  wb->zoomFOV = sd->Value();
  GetEngine().GetLog().Info("ZoomSliderManager: zoom " + std::to_string(wb->zoomFOV));
}

void ZoomSliderManager::Reflect(TypeBuilder<ZoomSliderManager>& b) {
  b.Field("sd", &ZoomSliderManager::sd)
      .Field("wb", &ZoomSliderManager::wb)
      .Op("ZoomPressed", &ZoomSliderManager::ZoomPressed)
      .Op("OnZoomValueChange", &ZoomSliderManager::OnZoomValueChange);
}

}  // namespace hedgerow
