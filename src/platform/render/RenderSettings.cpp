/*
 * Puts the world's lighting values back to their defaults and dumps them as JSON. Reset runs in
 * the constructor, where it gives most members their first value, and again when a scene is
 * unloaded. A new setting therefore belongs in both functions here.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Json.h"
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
  // The sun belongs to one scene, so the reference must not outlive it.
  sun = nullptr;
}

Json RenderSettings::ToJson() const {
  Json j;
  // Going through FieldTraits writes the enums as words and the sky box as its material name.
  FieldTraits<MaterialRef>::Write(skybox, j["skybox"]);
  FieldTraits<AmbientMode>::Write(ambientMode, j["ambientMode"]);
  FieldTraits<Color>::Write(ambientSkyColor, j["ambientSkyColor"]);
  FieldTraits<Color>::Write(ambientEquatorColor, j["ambientEquatorColor"]);
  FieldTraits<Color>::Write(ambientGroundColor, j["ambientGroundColor"]);
  j["ambientIntensity"] = ambientIntensity;
  j["fog"] = fog;
  FieldTraits<Color>::Write(fogColor, j["fogColor"]);
  FieldTraits<FogMode>::Write(fogMode, j["fogMode"]);
  j["fogDensity"] = fogDensity;
  j["fogStartDistance"] = fogStartDistance;
  j["fogEndDistance"] = fogEndDistance;
  j["sun"] = sun ? Json(sun->Object().Path()) : Json(nullptr);
  return j;
}

}  // namespace hedgerow
