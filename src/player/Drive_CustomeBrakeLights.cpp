/*
 * Polls the vehicle's brake input each frame and puts the lit or unlit material on the listed
 * renderers that are set, writing it again each frame rather than only on a change.
 */
#include "player/Drive_CustomeBrakeLights.h"

#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/VehicleController.h"

namespace hedgerow {

void Drive_CustomeBrakeLights::FirstFrame() {
  // A controller already set wins; the lookup only fills an empty reference, and if it finds none
  // Frame does nothing.
  if (!carController) carController = GetComponent<VehicleController>();
}

void Drive_CustomeBrakeLights::Frame() {
  if (!carController) return;
  const float brake = carController->BrakeInput();
  if (brake > kBrakeThreshold)
    Light(brakeLightsMaterial_On);
  else if (brake < kBrakeThreshold)
    Light(brakeLightsMaterial_Off);
}

void Drive_CustomeBrakeLights::Light(const MaterialRef& material) {
  for (auto& renderer : brakeLightsMeshRenderer)
    if (renderer) renderer->SetMaterial(material);
}

void Drive_CustomeBrakeLights::Reflect(TypeBuilder<Drive_CustomeBrakeLights>& b) {
  using D = Drive_CustomeBrakeLights;
  b.Field("carController", &D::carController)
      .Field("brakeLightsMaterial_On", &D::brakeLightsMaterial_On)
      .Field("brakeLightsMaterial_Off", &D::brakeLightsMaterial_Off)
      .Field("brakeLightsMeshRenderer", &D::brakeLightsMeshRenderer);
}

}  // namespace hedgerow
