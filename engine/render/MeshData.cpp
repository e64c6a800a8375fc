/*
 * Checks a CPU mesh for consistency and computes the box around it, changing nothing.
 * ValidateMeshData tests the vertex arrays first, then the indices, then the sub-mesh ranges, and
 * returns a message for the first problem it meets.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

namespace engine {

std::string ValidateMeshData(const MeshData& data) {
    const std::size_t count = data.positions.size();
    if (count == 0) {
        return "mesh has no positions";
    }
    // Indices are 32 bits wide and could not reach vertices beyond this.
    if (count > UINT32_MAX) {
        return "mesh has too many vertices";
    }
    // Optional arrays must be absent or complete: with 4 positions, 0 or 4 normals pass and 3 do
    // not.
    auto sized = [count](std::size_t n) { return n == 0 || n == count; };
    if (!sized(data.normals.size())) {
        return "mesh has " + std::to_string(data.normals.size()) + " normals for " +
               std::to_string(count) + " positions";
    }
    if (!sized(data.colors.size())) {
        return "mesh has " + std::to_string(data.colors.size()) + " colours for " +
               std::to_string(count) + " positions";
    }
    if (!sized(data.uvs.size())) {
        return "mesh has " + std::to_string(data.uvs.size()) + " uvs for " + std::to_string(count) +
               " positions";
    }
    if (data.indices.empty() || data.indices.size() % 3 != 0) {
        return "mesh index count " + std::to_string(data.indices.size()) +
               " is not a positive multiple of 3";
    }
    // Valid indices end at count - 1, so index 4 is already outside a mesh of 4 vertices.
    const auto outside = std::find_if(data.indices.begin(), data.indices.end(),
                                      [count](std::uint32_t i) { return i >= count; });
    if (outside != data.indices.end()) {
        return "mesh index " + std::to_string(*outside) + " is outside its " +
               std::to_string(count) + " vertices";
    }
    for (std::size_t i = 0; i < data.subMeshes.size(); ++i) {
        const SubMesh& sub = data.subMeshes[i];
        // Added in 64 bits, because first 4294967295 plus count 3 would wrap to 2 in 32 bits and
        // pass as a small range.
        const std::uint64_t end = std::uint64_t{sub.firstIndex} + sub.indexCount;
        if (end > data.indices.size() || sub.firstIndex % 3 != 0 || sub.indexCount % 3 != 0) {
            return "sub-mesh " + std::to_string(i) + " (first " + std::to_string(sub.firstIndex) +
                   ", count " + std::to_string(sub.indexCount) +
                   ") is not a whole-triangle range of the " + std::to_string(data.indices.size()) +
                   " indices";
        }
    }
    return {};
}

Bounds ComputeBounds(const MeshData& data) {
    if (data.positions.empty()) {
        return {};
    }
    // Starting from a real position instead of zero keeps the origin out of the box: x values 2
    // and 5 give 2..5, not 0..5.
    Vector3 min = data.positions.front();
    Vector3 max = min;
    for (const Vector3& p : data.positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

}  // namespace engine
