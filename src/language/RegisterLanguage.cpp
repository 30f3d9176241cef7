/*
 * Ties each language component type to the string under which the registry knows it.
 */
#include "language/RegisterLanguage.h"

#include "language/ChangeLanguage.h"
#include "language/LocalizationGeneric.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterLanguageComponents(Registry& registry) {
  registry.Register<ChangeLanguage>("ChangeLanguage");
  registry.Register<LocalizationGeneric>("LocalizationGeneric");
}

}  // namespace hedgerow
