#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "game/board/ChunkTypes.h"

namespace game {

// The chunk paths of one level.
struct PregeneratedChunksPaths {
    std::vector<std::string> paths;

    void Visit(engine::FieldVisitor& v) { v.Field("paths", paths); }
    friend bool operator==(const PregeneratedChunksPaths&,
                           const PregeneratedChunksPaths&) = default;
};

// The chunk paths of one group.
struct ChunkPathsByGroup {
    ChunkGroup chunkGroup = ChunkGroup::A;
    std::vector<std::string> paths;

    void Visit(engine::FieldVisitor& v) {
        v.Field("chunkGroup", chunkGroup);
        v.Field("paths", paths);
    }
    friend bool operator==(const ChunkPathsByGroup&, const ChunkPathsByGroup&) = default;
};

// The start or end scenery that suits one background picture (its resource path): a desert
// sky gets sand and cacti around the board, whatever group the chunk belongs to.
struct ChunkPathsByBackground {
    std::string background;
    std::vector<std::string> paths;

    void Visit(engine::FieldVisitor& v) {
        v.Field("background", background);
        v.Field("paths", paths);
    }
    friend bool operator==(const ChunkPathsByBackground&, const ChunkPathsByBackground&) = default;
};

}  // namespace game
