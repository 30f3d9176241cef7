#include "platform/render/RenderSettings.h"

#include "platform/render/Light.h"

namespace hedgerow {

void RenderSettings::Reset() {
  skybox = {};
  ambientMode = AmbientMode::Skybox;
  ambientSkyColor = kAmbientSkyColor;
  ambientEquatorColor = kAmbientEquatorColor;
  ambientGroundColor = kAmbientGroundColor;
  ambientIntensity = 1.0f;
  fog = false;
  fogColor = kFogColor;
  fogMode = FogMode::ExponentialSquared;
  fogDensity = kFogDensity;
  fogStartDistance = 0.0f;
  fogEndDistance = kFogEndDistance;
  sun = nullptr;
}

Json RenderSettings::ToJson() const {
  Json j;
  j["skybox"] = FieldTraits<MaterialRef>::Write(skybox);
  j["ambientMode"] = FieldTraits<AmbientMode>::Write(ambientMode);
  j["ambientSkyColor"] = FieldTraits<Color>::Write(ambientSkyColor);
  j["ambientEquatorColor"] = FieldTraits<Color>::Write(ambientEquatorColor);
  j["ambientGroundColor"] = FieldTraits<Color>::Write(ambientGroundColor);
  j["ambientIntensity"] = ambientIntensity;
  j["fog"] = fog;
  j["fogColor"] = FieldTraits<Color>::Write(fogColor);
  j["fogMode"] = FieldTraits<FogMode>::Write(fogMode);
  j["fogDensity"] = fogDensity;
  j["fogStartDistance"] = fogStartDistance;
  j["fogEndDistance"] = fogEndDistance;
  j["sun"] = sun ? Json(sun->Object().Path()) : Json(nullptr);
  return j;
}

}  // namespace hedgerow
