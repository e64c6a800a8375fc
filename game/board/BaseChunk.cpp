/*
 * Works out the world corners of a chunk's ground from the bounds of its mesh. Both corners start
 * at the ground object's position plus the mesh centre and step away by the scaled half size.
 * Nothing is kept between calls, so a moved chunk gives fresh corners, at the cost of measuring
 * the mesh twice per corner.
 */
#include "game/board/BaseChunk.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshBounds.h"
#include "engine/graphics/MeshFilter.h"

namespace game {

namespace {

// The bounds of the ground mesh's positions, whether or not the mesh has recalculated its own.
engine::Bounds GroundBounds(const engine::Handle<engine::MeshFilter>& filter) {
    const auto& mesh = filter->SharedMesh();
    if (!mesh) {
        throw engine::MissingObjectError("BaseChunk: the ground mesh filter has no mesh");
    }
    engine::MeshBoundsCache bounds;
    return bounds.Get(*mesh);
}

}  // namespace

void BaseChunk::Visit(engine::FieldVisitor& v) {
    v.Field("groundMeshFilter", groundMeshFilter);
    v.Field("chunkComplexityType", chunkComplexityType);
    v.Field("chunkType", chunkType);
    v.Field("chunkGroup", chunkGroup);
}

engine::Vector3 BaseChunk::Center() const {
    return GroundBounds(groundMeshFilter).center;
}

engine::Vector3 BaseChunk::Extends() const {
    return GroundBounds(groundMeshFilter).extents * groundMeshFilter->Owner().LossyScale();
}

engine::Vector3 BaseChunk::MeshPosition() const {
    return groundMeshFilter->Owner().Position() + Center();
}

engine::Vector3 BaseChunk::LeftDownPosition() const {
    // With the ground at (10, 0, 0), a mesh centre of zero, extents (2, 0, 3) and scale 2, the
    // half size is (4, 0, 6): this corner is (6, 0, -6) and the opposite one (14, 0, 6).
    return MeshPosition() - Extends();
}

engine::Vector3 BaseChunk::RightUpPosition() const {
    return MeshPosition() + Extends();
}

}  // namespace game
