/*
 * Counts each level end and at once has the level manager destroy the level and create another,
 * for as long as the component is enabled.
 */
#include "game/flow/LevelChain.h"

#include "game/levels/LevelManager.h"

namespace game {

void LevelChain::OnEnable() {
    subscription = engine::Subscription<bool, ChunkType, int, bool, float>(
        LevelManager::OnLevelEnded,
        [this](bool, ChunkType, int, bool, float) { LevelManagerOnLevelEnded(); });
}

void LevelChain::OnDisable() {
    subscription.Reset();
}

void LevelChain::LevelManagerOnLevelEnded() {
    ++levelsEnded;
    LevelManager::Instance().DestroyAndCreateLevel();
}

}  // namespace game
