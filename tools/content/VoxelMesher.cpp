/*
 * Turns a voxel grid into a mesh of outward-facing quads. A voxel counts when it is filled and
 * passes the optional filter. The same test runs on each voxel and on its six neighbours, and a
 * quad is added only where the neighbour fails it.
 */
#include "tools/content/VoxelMesher.h"

namespace content {
namespace {

struct Face {
    int dx, dy, dz;
    int corners[4][3];  // unit cube corners, counter-clockwise from outside
};

// In each row the cross product of the first two edges equals dx, dy, dz, so corner order and
// normal agree; a changed order can flip the winding.
constexpr Face FACES[6] = {
    {1, 0, 0, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {-1, 0, 0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
    {0, 1, 0, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {0, -1, 0, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {0, 0, 1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
    {0, 0, -1, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
};

}  // namespace

MeshData BuildVoxelMesh(const VoxelGrid& voxels, const std::vector<engine::Color>& colors,
                        float voxelSize, const engine::Vector3& origin, const VoxelFilter& filter) {
    const auto included = [&](int x, int y, int z) {
        // The filter runs for filled cells only, so it never sees coordinates outside the grid.
        return voxels.IsFilled(x, y, z) && (!filter || filter(x, y, z));
    };
    MeshData mesh;
    for (int z = 0; z < voxels.Depth(); ++z) {
        for (int y = 0; y < voxels.Height(); ++y) {
            for (int x = 0; x < voxels.Width(); ++x) {
                if (!included(x, y, z)) {
                    continue;
                }
                // Cell value 1 takes colors[0]; at() throws when the list is too short for a
                // cell's value.
                const engine::Color& color = colors.at(voxels.At(x, y, z) - 1);
                for (const Face& face : FACES) {
                    if (included(x + face.dx, y + face.dy, z + face.dz)) {
                        continue;
                    }
                    engine::Vector3 corners[4];
                    for (int i = 0; i < 4; ++i) {
                        const engine::Vector3 grid(x + face.corners[i][0], y + face.corners[i][1],
                                                   z + face.corners[i][2]);
                        corners[i] = (grid - origin) * voxelSize;
                    }
                    mesh.AddQuad(corners, engine::Vector3(face.dx, face.dy, face.dz), color);
                }
            }
        }
    }
    return mesh;
}

}  // namespace content
