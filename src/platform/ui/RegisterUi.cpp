/*
 * Fills the registry with the widget types, pairing each with a name.
 */
#include "platform/ui/RegisterUi.h"

#include "platform/engine/Reflection.h"
#include "platform/ui/ActiveSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace hedgerow {

// Selectable is not registered itself; Button and Slider take in its field through
// Base<Selectable>() in their Reflect.
void RegisterUiComponents(Registry& registry) {
  // Scene files refer to these strings, so changing one breaks scenes using it.
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<Slider>("Slider");
  registry.Register<EventTrigger>("EventTrigger");
  registry.Register<ActiveSwitch>("ActiveSwitch");
}

}  // namespace hedgerow
