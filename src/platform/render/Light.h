#pragma once
#include "platform/engine/Component.h"
#include "platform/render/RenderEnums.h"

namespace hedgerow {

// A light source. It shines while it is active and enabled; the game switches lights off by
// disabling them and recolours the sun per level.
class Light : public Component {
 public:
  LightType lightType = LightType::Point;  // "type" names the component in scene files
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // degrees, spot lights

  bool IsShining() const { return IsActiveAndEnabled() && intensity > 0.0f; }

  static void Reflect(TypeBuilder<Light>& b);
};

}  // namespace hedgerow
