/*
 * Turns voxel mesh data into an engine mesh, welding vertices whose position, normal and colour
 * match; the first copy is kept and a remap table carries the old indices over to it.
 */
#include "tools/builder/EngineMesh.h"

#include <array>
#include <cstring>
#include <map>
#include <tuple>

namespace content::builder {

namespace {

// Vertices equal in every attribute, bit for bit; neighbouring voxel faces of one colour
// share corners, so welding them shrinks the files several times over.
using VertexKey = std::array<std::uint32_t, 10>;

VertexKey KeyOf(const engine::Vector3& p, const engine::Vector3& n, const engine::Color& c) {
    const float values[10] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
    VertexKey key;
    // Comparing bits keeps 0.0 and -0.0 apart, and lets even a NaN be ordered in the map.
    std::memcpy(key.data(), values, sizeof values);
    return key;
}

}  // namespace

std::shared_ptr<engine::Mesh> ToEngineMesh(const MeshData& data, std::string resourcePath) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::map<VertexKey, std::uint32_t> welded;
    std::vector<std::uint32_t> remap(data.positions.size());
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const auto [it, added] =
            welded.emplace(KeyOf(data.positions[i], data.normals[i], data.colors[i]),
                           static_cast<std::uint32_t>(mesh->positions.size()));
        // For a repeated vertex emplace changes nothing, and it->second is the index of the first
        // copy.
        if (added) {
            mesh->positions.push_back(data.positions[i]);
            mesh->normals.push_back(data.normals[i]);
            mesh->colors.push_back(data.colors[i]);
        }
        remap[i] = it->second;
    }
    auto& indices = mesh->subMeshes.emplace_back();
    indices.reserve(data.indices.size());
    for (const std::uint32_t index : data.indices) {
        // at throws if an index lies past the vertices, where [] would read outside the table.
        indices.push_back(remap.at(index));
    }
    mesh->RecalculateBounds();
    mesh->SetResourcePath(std::move(resourcePath));
    return mesh;
}

}  // namespace content::builder
