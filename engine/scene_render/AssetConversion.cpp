/*
 * Translates content-side meshes and shader names into the forms the renderer takes, keeping no
 * state.
 */
#include "engine/scene_render/AssetConversion.h"

namespace engine {

MeshData ToMeshData(const Mesh& mesh) {
    MeshData data;
    data.positions = mesh.positions;
    data.normals = mesh.normals;
    data.colors = mesh.colors;
    data.uvs = mesh.uvs;
    size_t total = 0;
    for (const auto& indices : mesh.subMeshes) {
        total += indices.size();
    }
    // Sizing for the total first avoids regrowth while the lists are joined.
    data.indices.reserve(total);
    data.subMeshes.reserve(mesh.subMeshes.size());
    for (const auto& indices : mesh.subMeshes) {
        // Read before the append, so it is the range's start: lists of 6 and 3 indices become
        // ranges {0, 6} and {6, 3}.
        const auto first = static_cast<std::uint32_t>(data.indices.size());
        data.indices.insert(data.indices.end(), indices.begin(), indices.end());
        data.subMeshes.push_back({first, static_cast<std::uint32_t>(indices.size())});
    }
    return data;
}

// The match is exact, including case.
std::optional<ShaderKind> ShaderKindFromName(std::string_view name) {
    if (name == "Lit") {
        return ShaderKind::Lit;
    }
    if (name == "Part") {
        return ShaderKind::Part;
    }
    if (name == "Unlit") {
        return ShaderKind::Unlit;
    }
    return std::nullopt;
}

}  // namespace engine
