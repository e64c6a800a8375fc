#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// A range of the index list drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    friend bool operator==(const SubMesh&, const SubMesh&) = default;
};

// Triangle mesh on the CPU. positions is required; normals, colors and uvs are either
// empty (filled with up (0, 1, 0), white and (0, 0) on upload) or one per position.
// No sub-meshes means one sub-mesh over all indices.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
};

// Empty when the data can be uploaded, otherwise what is wrong with it.
std::string ValidateMeshData(const MeshData& data);
// Box around the positions; zero for no positions.
Bounds ComputeBounds(const MeshData& data);

}  // namespace engine
