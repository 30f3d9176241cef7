/*
 * Gives the light's public fields the names that reflection knows them by, separate from the C++
 * member names.
 */
#include "platform/render/Light.h"

namespace hedgerow {

void Light::Reflect(TypeBuilder<Light>& b) {
  b.Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

}  // namespace hedgerow
