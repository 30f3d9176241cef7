#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialRef.h"
#include "platform/render/RenderEnums.h"
#include "platform/render/RenderSettings.h"

namespace hedgerow {

// The render settings a scene starts with, written in the scene file and applied when the object is
// first active (scenes put it on an active root). Values left out of the file keep their defaults.
class SceneRenderSettings : public Component {
 public:
  MaterialRef skybox;
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientSkyColor = RenderSettings::kAmbientSkyColor;
  Color ambientEquatorColor = RenderSettings::kAmbientEquatorColor;
  Color ambientGroundColor = RenderSettings::kAmbientGroundColor;
  float ambientIntensity = 1.0f;
  bool fog = false;
  Color fogColor = RenderSettings::kFogColor;
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = RenderSettings::kFogDensity;
  float fogStartDistance = 0.0f;
  float fogEndDistance = RenderSettings::kFogEndDistance;
  Ref<Light> sun;

  void Apply();

  void Created() override { Apply(); }

  static void Reflect(TypeBuilder<SceneRenderSettings>& b);
};

}  // namespace hedgerow
