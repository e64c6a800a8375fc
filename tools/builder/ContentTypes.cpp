/*
 * Fills the default registry from the engine outwards: engine content first, then scene rendering,
 * the game's components and the level catalogue, so that code creating or reading those types
 * finds them registered.
 */
#include "tools/builder/ContentTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/scene_render/SceneRenderComponents.h"
#include "game/GameComponents.h"
#include "game/levels/LevelComponents.h"

namespace content::builder {

void RegisterContentTypes() {
    engine::RegisterEngineContent();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Default();
    engine::RegisterSceneRenderComponents(registry);
    game::RegisterGameComponents(registry);
    game::RegisterLevelComponents(registry);
}

}  // namespace content::builder
