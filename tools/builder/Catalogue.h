#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/board/BaseChunk.h"
#include "game/levels/ChunkPathRecords.h"
#include "game/levels/Generator.h"
#include "game/levels/GeneratorPrefabsInfo.h"

namespace content::builder {

// The chunk assets the catalogue is made from, loaded through Resources (so that each one
// knows its asset file), in build order.
struct CatalogueChunks {
    std::vector<engine::Handle<game::BaseChunk>> levels;  // ordinary puzzle chunks
    std::vector<engine::Handle<game::BaseChunk>> bonus;
    std::vector<engine::Handle<game::BaseChunk>> starts;
    std::vector<engine::Handle<game::BaseChunk>> ends;
    // The scenery that frames each background picture (the sources' 'frames').
    std::vector<game::ChunkPathsByBackground> startsByBackground;
    std::vector<game::ChunkPathsByBackground> endsByBackground;
};

// How the levels follow each other.
inline constexpr int LEVELS_PER_GROUP = 5;
inline constexpr int LEVELS_WITHOUT_REPEAT = 5;
inline constexpr int BONUS_INTERVAL = 5;
inline constexpr int PREGENERATED_LEVELS = 10;
inline constexpr int COUNT_CURVE_LAST_LEVEL = 40;

// The resource path of a chunk asset; empty when it comes from no loaded asset.
std::string ResourcePathOf(const game::BaseChunk& chunk);

// The catalogue with every editor-set field filled, and its authoring list of chunk assets
// (start and end chunks, pregenerated and bonus levels, one test chunk per group); the
// catalogue's lists of those are made from the authoring list by the game's own operations.
// previousAllChunks is the allChunks list of the catalogue being replaced: remote
// configuration names chunks by their index in it, so known paths keep their places and new
// ones are added at the end. Throws std::invalid_argument when a chunk comes from no loaded
// asset.
void FillCatalogue(game::Generator& generator, game::GeneratorPrefabsInfo& prefabsInfo,
                   const CatalogueChunks& chunks,
                   const std::vector<std::string>& previousAllChunks);

}  // namespace content::builder
