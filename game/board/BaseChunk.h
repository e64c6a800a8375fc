#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/board/ChunkTypes.h"

namespace engine {
class MeshFilter;
}

namespace game {

// The component on the root of every chunk asset: its classification and the extent of its
// ground, which chunk placement lines chunks up by.
class BaseChunk : public engine::Component {
    PW_COMPONENT(BaseChunk)
  public:
    ChunkComplexityType GetChunkComplexityType() const { return chunkComplexityType; }
    ChunkType GetChunkType() const { return chunkType; }
    ChunkGroup GetChunkGroup() const { return chunkGroup; }
    engine::Handle<engine::MeshFilter> GroundMeshFilter() const { return groundMeshFilter; }

    // Corners of the ground's extent in world space. The ground is expected to be
    // unrotated: the local centre is added without scaling or rotating it. Without a ground
    // filter or mesh they throw engine::MissingObjectError.
    engine::Vector3 LeftDownPosition() const;
    engine::Vector3 RightUpPosition() const;

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::MeshFilter> groundMeshFilter;
    ChunkComplexityType chunkComplexityType = ChunkComplexityType::None;
    ChunkType chunkType = ChunkType::Game;
    ChunkGroup chunkGroup = ChunkGroup::A;

  private:
    engine::Vector3 Center() const;
    engine::Vector3 Extends() const;
    engine::Vector3 MeshPosition() const;
};

}  // namespace game
