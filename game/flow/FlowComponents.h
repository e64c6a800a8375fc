#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the game flow's components, and the game's events and operations that content
// may bind with EventBinding.
void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
