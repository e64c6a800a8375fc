/*
 * Picks the info record by the prefab's runtime type, so a class derived from Level gets a
 * LevelInfo too.
 */
#include "game/board/LevelInfoByType.h"

#include "game/board/Level.h"

namespace game {

std::unique_ptr<BaseLevelInfo> LevelInfoByTypeIntegration::GetLevelInfo(
    const BaseLevel& levelPrefab) const {
    if (dynamic_cast<const Level*>(&levelPrefab) != nullptr) {
        return std::make_unique<LevelInfo>();
    }
    return std::make_unique<BaseLevelInfo>();
}

}  // namespace game
