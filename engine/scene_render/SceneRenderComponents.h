#pragma once

namespace engine {

class ComponentRegistry;

// Registers this module's components with the content loaders: LineRenderer.
void RegisterSceneRenderComponents(ComponentRegistry& registry);

}  // namespace engine
