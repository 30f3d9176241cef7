#pragma once
#include "platform/engine/Component.h"
#include "platform/render/MaterialRef.h"

namespace hedgerow {

// One look of a level: sky box, ambient colours, fog colour, the sun's colour and strength, and
// the dust effect that goes with it. Plain data set in the scene; the mission HUD applies it.
struct AmbianceSettings {
  Color skyColor;
  Color equatorColor;
  Color groundColor;
  Color fogColor;
  Color directionalLightColor;
  float directionalLightIntensity = 1.0f;
  MaterialRef skyBox;
  Ref<GameObject> dustParticle;  // one scene

  static void Reflect(TypeBuilder<AmbianceSettings>& b);
};

}  // namespace hedgerow
