#pragma once
#include "platform/engine/Engine.h"
#include "platform/render/MaterialRef.h"
#include "platform/render/RenderEnums.h"

namespace hedgerow {

class Light;

// How the world is lit and tinted: sky box, ambient light, fog and the sun. Each scene carries its
// own, so every value returns to its default when a scene is unloaded; a scene states its own with
// a SceneRenderSettings component, and the game changes them while it runs.
class RenderSettings : public EngineSystem {
 public:
  explicit RenderSettings(Engine&) { Reset(); }

  // The values of a scene that sets none: no sky box, a dim grey sky light, no fog, no sun.
  static constexpr Color kAmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
  static constexpr Color kAmbientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
  static constexpr Color kAmbientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
  static constexpr Color kFogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr float kFogDensity = 0.01f;
  static constexpr float kFogEndDistance = 300.0f;

  // Defaults are set by Reset().
  MaterialRef skybox;
  AmbientMode ambientMode;
  Color ambientSkyColor;  // also the flat ambient colour
  Color ambientEquatorColor;
  Color ambientGroundColor;
  float ambientIntensity;
  bool fog;
  Color fogColor;
  FogMode fogMode;
  float fogDensity;
  float fogStartDistance;  // linear fog only
  float fogEndDistance;
  Ref<Light> sun;  // one scene

  void Reset();
  // Every value by name, for dumps and the runner.
  Json ToJson() const;

  void SceneUnloaded() override { Reset(); }
};

}  // namespace hedgerow
