#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the level catalogue's components and settings assets for content loading.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
