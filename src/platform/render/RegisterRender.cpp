/*
 * Ties each render component type to a text name in the registry. RenderSettings and
 * MaterialCatalogue are not listed because they are engine systems, not components.
 */
#include "platform/render/RegisterRender.h"

#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSettings.h"

namespace hedgerow {

void RegisterRenderComponents(Registry& registry) {
  registry.Register<Light>("Light");
  registry.Register<Renderer>("Renderer");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<SceneRenderSettings>("SceneRenderSettings");
}

}  // namespace hedgerow
