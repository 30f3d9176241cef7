#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/MaterialRef.h"

namespace hedgerow {

class MeshRenderer;
class VehicleController;

// Lights a vehicle's brake lights while its brake input is above the threshold and puts them out
// below it; exactly at the threshold they stay as they were. One scene.
class Drive_CustomeBrakeLights : public Component {
 public:
  static constexpr float kBrakeThreshold = 0.1f;

  Ref<VehicleController> carController;  // the controller on this object when not set
  MaterialRef brakeLightsMaterial_On;
  MaterialRef brakeLightsMaterial_Off;
  std::vector<Ref<MeshRenderer>> brakeLightsMeshRenderer;

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<Drive_CustomeBrakeLights>& b);

 private:
  void Light(const MaterialRef& material);
};

}  // namespace hedgerow
