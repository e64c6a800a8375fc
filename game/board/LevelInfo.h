#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"

namespace game {

class BaseChunk;

using ChunkList = std::vector<engine::Handle<BaseChunk>>;

// What a level is initialized from. The level keeps this very chunk list (shared), so a
// chunk replaced through the level is replaced in the info too.
struct BaseLevelInfo {
    virtual ~BaseLevelInfo() = default;

    std::shared_ptr<ChunkList> chunks;  // none when made
};

// The record the puzzle level requires.
struct LevelInfo : BaseLevelInfo {};

}  // namespace game
