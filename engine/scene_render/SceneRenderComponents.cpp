/*
 * Adds LineRenderer, the one component type registered here, to the registry the caller passes in.
 */
#include "engine/scene_render/SceneRenderComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene_render/LineRenderer.h"

namespace engine {

void RegisterSceneRenderComponents(ComponentRegistry& registry) {
    registry.Register<LineRenderer>();
}

}  // namespace engine
