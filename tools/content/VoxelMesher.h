#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "tools/content/MeshData.h"
#include "tools/content/VoxelGrid.h"

namespace content {

// Which voxels belong to the mesh being built.
using VoxelFilter = std::function<bool(int x, int y, int z)>;

// One quad per visible voxel face. A face is hidden only when the neighbour across it is
// filled and also passes the filter, so a mesh of one part stays closed where it meets
// other parts. Grid z grows toward the back, which is world +z: the front faces -z.
// Vertex = (grid corner - origin) * voxelSize; colours[v - 1] colours cell value v.
MeshData BuildVoxelMesh(const VoxelGrid& voxels, const std::vector<engine::Color>& colors,
                        float voxelSize, const engine::Vector3& origin,
                        const VoxelFilter& filter = {});

}  // namespace content
