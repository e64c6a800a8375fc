#include "game/board/Chunk.h"

#include "game/board/ObjectPart.h"

namespace game {

std::shared_ptr<const PartColumns> Chunk::BottomUp(const PartColumns& authored,
                                                   std::shared_ptr<PartColumns>& cache) {
    if (cache) {
        return cache;
    }
    cache = std::make_shared<PartColumns>();
    for (const ObjectPartColumn& column : authored) {
        ObjectPartColumn& view = cache->emplace_back();
        for (auto it = column.parts.rbegin(); it != column.parts.rend(); ++it) {
            view.Add(*it);
        }
    }
    return cache;
}

std::shared_ptr<const PartColumns> Chunk::AllParts() {
    return BottomUp(allParts, allPartReversed);
}

std::shared_ptr<const PartColumns> Chunk::RandomPartColumns() {
    return BottomUp(randomPartColumns, randomPartReversed);
}

void Chunk::Visit(engine::FieldVisitor& v) {
    BaseChunk::Visit(v);
    v.Field("chunkInfo", chunkInfo);
    v.Field("fullObject", fullObject);
    v.Field("objectParentTransform", objectParentTransform);
    v.Field("allParts", allParts);
    v.Field("randomPartColumns", randomPartColumns);
    v.Field("randomParts", randomParts);
    v.Field("columns", columns);
    v.Field("rows", rows);
}

}  // namespace game
