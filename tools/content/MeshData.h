#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace content {

// A triangle mesh with one normal and one colour per vertex. Triangles wind
// counter-clockwise seen from outside: (b - a) x (c - a) points along the normal.
struct MeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Voxel meshes are made of quads (two triangles each).
    std::size_t QuadCount() const { return indices.size() / 6; }

    // Adds a quad of four corners in winding order with one normal and colour.
    void AddQuad(const engine::Vector3 (&corners)[4], const engine::Vector3& normal,
                 const engine::Color& color);
    // Appends another mesh, moved by `offset`.
    void Append(const MeshData& other, const engine::Vector3& offset = {0, 0, 0});
};

struct Bounds {
    engine::Vector3 min{0, 0, 0};
    engine::Vector3 max{0, 0, 0};

    engine::Vector3 Center() const { return (min + max) * 0.5f; }
    engine::Vector3 Size() const { return max - min; }
};

// Bounds of the positions; all zero for an empty mesh.
Bounds BoundsOf(const MeshData& mesh);

// A box from `min` to `max`, lit from outside, one colour.
MeshData BoxMesh(const engine::Vector3& min, const engine::Vector3& max,
                 const engine::Color& color);

}  // namespace content
