// The catalogue's side of content authoring: chunk assets into its path records.
#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "game/board/BaseChunk.h"
#include "game/common/Prefabs.h"
#include "game/levels/Generator.h"

namespace game {

// Collects the resource paths of a list of chunk assets into one record per chunk group. Records
// stand in the order in which their groups first appear, and paths keep the input order with
// duplicates left in: groups A, B, A give A with two paths, then B with one.
std::vector<ChunkPathsByGroup> Generator::SortPathByGroup(
    const std::vector<engine::Handle<BaseChunk>>& chunks) {
    std::vector<ChunkPathsByGroup> records;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (!chunks[i]) {
            throw engine::MissingObjectError("Generator: chunk " + std::to_string(i) +
                                             " of the list to sort is none");
        }
        const ChunkGroup group = chunks[i]->GetChunkGroup();
        auto record = std::find_if(records.begin(), records.end(),
                                   [group](const auto& r) { return r.chunkGroup == group; });
        if (record == records.end()) {
            record = records.insert(records.end(), ChunkPathsByGroup{group, {}});
        }
        // A chunk without an asset file still adds an entry, an empty path, so each record has one
        // path per chunk.
        record->paths.push_back(Prefabs::PathByGameObject(chunks[i]->Owner()).value_or(""));
    }
    for (ChunkPathsByGroup& record : records) {
        RemovePrePathFromPaths(record.paths);
    }
    return records;
}

}  // namespace game
