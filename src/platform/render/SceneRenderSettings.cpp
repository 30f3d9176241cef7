/*
 * Copies a scene's render settings from the component into the engine's shared RenderSettings.
 * Created calls Apply, and the copy goes one way: a later change to a field here has no effect
 * until Apply runs again. Each setting is overwritten, defaults included, so if two such
 * components are applied the last one wins.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/render/RenderSettings.h"

namespace hedgerow {

void SceneRenderSettings::Apply() {
  RenderSettings& rs = GetEngine().System<RenderSettings>();
  rs.skybox = skybox;
  rs.ambientMode = ambientMode;
  rs.ambientSkyColor = ambientSkyColor;
  rs.ambientEquatorColor = ambientEquatorColor;
  rs.ambientGroundColor = ambientGroundColor;
  rs.ambientIntensity = ambientIntensity;
  rs.fog = fog;
  rs.fogColor = fogColor;
  rs.fogMode = fogMode;
  rs.fogDensity = fogDensity;
  rs.fogStartDistance = fogStartDistance;
  rs.fogEndDistance = fogEndDistance;
  rs.sun = sun;
}

// A new setting needs a line here and in Apply: without this one reflection does not know it, and
// without the other it does not reach RenderSettings.
void SceneRenderSettings::Reflect(TypeBuilder<SceneRenderSettings>& b) {
  b.Field("skybox", &SceneRenderSettings::skybox)
      .Field("ambientMode", &SceneRenderSettings::ambientMode)
      .Field("ambientSkyColor", &SceneRenderSettings::ambientSkyColor)
      .Field("ambientEquatorColor", &SceneRenderSettings::ambientEquatorColor)
      .Field("ambientGroundColor", &SceneRenderSettings::ambientGroundColor)
      .Field("ambientIntensity", &SceneRenderSettings::ambientIntensity)
      .Field("fog", &SceneRenderSettings::fog)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("fogMode", &SceneRenderSettings::fogMode)
      .Field("fogDensity", &SceneRenderSettings::fogDensity)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("sun", &SceneRenderSettings::sun);
}

}  // namespace hedgerow
