/*
 * Builds flat-coloured triangle meshes out of quads and measures them. The four vertex arrays and
 * index list grow together, with new indices shifted by the vertex count beforehand.
 */
#include "tools/content/MeshData.h"

#include <algorithm>

namespace content {

// Each quad gets four vertices of its own, so neighbouring faces keep separate normals and
// colours. The split along corners 0 and 2 keeps the winding of the input in both triangles.
void MeshData::AddQuad(const engine::Vector3 (&corners)[4], const engine::Vector3& normal,
                       const engine::Color& color) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const auto& corner : corners) {
        positions.push_back(corner);
        normals.push_back(normal);
        colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        indices.push_back(base + i);
    }
}

void MeshData::Append(const MeshData& other, const engine::Vector3& offset) {
    // Must be read before positions grow, or the appended indices would point past their vertices.
    // Normals need no change because the offset only moves the mesh.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const auto& p : other.positions) {
        positions.push_back(p + offset);
    }
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    for (auto i : other.indices) {
        indices.push_back(base + i);
    }
}

Bounds BoundsOf(const MeshData& mesh) {
    if (mesh.positions.empty()) {
        return {};
    }
    // Starts from a real vertex; starting from zero would stretch the bounds to the origin.
    Bounds bounds{mesh.positions.front(), mesh.positions.front()};
    for (const auto& p : mesh.positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

// Each face lists its corners so that the winding agrees with its normal. This needs `min` below
// `max` on every axis, since swapping one axis would turn the winding around.
MeshData BoxMesh(const engine::Vector3& min, const engine::Vector3& max,
                 const engine::Color& color) {
    const auto at = [&](int x, int y, int z) {
        return engine::Vector3(x ? max.x : min.x, y ? max.y : min.y, z ? max.z : min.z);
    };
    MeshData mesh;
    mesh.AddQuad({at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1)}, {1, 0, 0}, color);
    mesh.AddQuad({at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0)}, {-1, 0, 0}, color);
    mesh.AddQuad({at(0, 1, 0), at(0, 1, 1), at(1, 1, 1), at(1, 1, 0)}, {0, 1, 0}, color);
    mesh.AddQuad({at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)}, {0, -1, 0}, color);
    mesh.AddQuad({at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)}, {0, 0, 1}, color);
    mesh.AddQuad({at(0, 0, 0), at(0, 1, 0), at(1, 1, 0), at(1, 0, 0)}, {0, 0, -1}, color);
    return mesh;
}

}  // namespace content
