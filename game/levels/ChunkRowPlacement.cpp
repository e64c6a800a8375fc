#include "game/levels/ChunkRowPlacement.h"

#include "engine/core/SceneObject.h"
#include "game/board/BaseChunk.h"

namespace game {

engine::Vector3 PlaceChunkInRow(const engine::Vector3& lastGenerationPosition, BaseChunk& newChunk,
                                const engine::Handle<BaseChunk>& previousChunk) {
    if (!previousChunk) {
        return lastGenerationPosition;
    }
    // From the near ground edge to the pivot: the same wherever the chunk stands.
    const float edgeToPivot = (newChunk.Owner().Position() - newChunk.LeftDownPosition()).z;
    return {lastGenerationPosition.x, lastGenerationPosition.y,
            previousChunk->RightUpPosition().z + edgeToPivot};
}

}  // namespace game
