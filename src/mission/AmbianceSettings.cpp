/*
 * Lists the fields of one level look for the reflection system, so that a scene can fill them by
 * name. The strings are the scene's keys: a field added to the struct also needs an entry here
 * before a scene can set it.
 */
#include "mission/AmbianceSettings.h"

namespace hedgerow {

void AmbianceSettings::Reflect(TypeBuilder<AmbianceSettings>& b) {
  b.Field("skyColor", &AmbianceSettings::skyColor)
      .Field("equatorColor", &AmbianceSettings::equatorColor)
      .Field("groundColor", &AmbianceSettings::groundColor)
      .Field("fogColor", &AmbianceSettings::fogColor)
      .Field("directionalLightColor", &AmbianceSettings::directionalLightColor)
      .Field("directionalLightIntensity", &AmbianceSettings::directionalLightIntensity)
      .Field("skyBox", &AmbianceSettings::skyBox)
      .Field("dustParticle", &AmbianceSettings::dustParticle);
}

}  // namespace hedgerow
