#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/board/BaseChunk.h"
#include "game/board/ChunkInfo.h"
#include "game/board/ObjectPartColumn.h"

namespace game {

using PartColumns = std::vector<ObjectPartColumn>;

// A puzzle chunk: the object cut into parts, where each part belongs (allParts) and where it
// stands when the level begins (randomPartColumns). Both lists are authored column by
// column from the top part down; the board reads them bottom-up (row 0 at the bottom).
class Chunk : public BaseChunk {
    PW_COMPONENT(Chunk)
  public:
    const ChunkInfo& GetChunkInfo() const { return chunkInfo; }
    engine::Handle<engine::SceneObject> FullObject() const { return fullObject; }
    engine::Handle<engine::SceneObject> ObjectParentTransform() const {
        return objectParentTransform;
    }

    // Bottom-up views, made on first read and returned unchanged from then on (the very same
    // list). They hold the same part objects as the authored lists.
    std::shared_ptr<const PartColumns> AllParts();
    std::shared_ptr<const PartColumns> RandomPartColumns();

    // Authoring commands of the content tool; nothing in the game calls them. Recalculate and
    // FillModulePartMeshRendererDebug save the asset through Prefabs; Resize does not.

    // Keeps randomParts `columns` by `rows`. An empty grid is first made from
    // randomPartColumns, which also sets columns and rows. A grid of another size keeps the
    // entries that still fit; new entries stay empty. Throws std::invalid_argument for a
    // negative size.
    void Resize();
    // Rebuilds randomPartColumns from the grid, then saves. Throws std::out_of_range, with
    // nothing changed or saved, when the grid is smaller than columns by rows.
    void Recalculate();
    // Every part below the chunk looks up its mesh renderer, then saves.
    void FillModulePartMeshRendererDebug();

    void Visit(engine::FieldVisitor& v) override;

    ChunkInfo chunkInfo;
    engine::Handle<engine::SceneObject> fullObject;
    engine::Handle<engine::SceneObject> objectParentTransform;
    PartColumns allParts;
    PartColumns randomPartColumns;
    // The authoring grid of the starting arrangement, columns by rows; only the content
    // tools read it.
    std::vector<std::vector<engine::Handle<ObjectPart>>> randomParts;
    int columns = 0;
    int rows = 0;

  private:
    static std::shared_ptr<const PartColumns> BottomUp(const PartColumns& authored,
                                                       std::shared_ptr<PartColumns>& cache);

    std::shared_ptr<PartColumns> allPartReversed;
    std::shared_ptr<PartColumns> randomPartReversed;
};

}  // namespace game
