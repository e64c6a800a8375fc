/*
 * Makes the level types known to the registry: scene components go through Register, settings
 * assets through RegisterSettings.
 */
#include "game/levels/LevelComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/levels/Generator.h"
#include "game/levels/GeneratorPrefabsInfo.h"
#include "game/levels/LevelByChunkGenerator.h"
#include "game/levels/LevelManager.h"
#include "game/levels/MeshCombiner.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<LevelManager>();
    registry.Register<LevelByChunkGenerator>();
    registry.Register<MeshCombiner>();
    // GeneratorPrefabsInfo derives from engine::SettingsAsset, not from a component, hence the
    // separate call.
    registry.RegisterSettings<Generator>();
    registry.RegisterSettings<GeneratorPrefabsInfo>();
}

}  // namespace game
