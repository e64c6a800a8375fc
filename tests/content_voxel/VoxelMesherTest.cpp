/*
 * Checks the mesh built from a voxel grid by counting quads and testing which way the faces point.
 * The fixture fills a 2 x 2 x 2 cube of one colour, which the tests mesh whole or in two halves;
 * the last test uses two voxels of different colours. Faces between voxels of the same part are
 * dropped, those on its border are kept.
 */
#include <gtest/gtest.h>

#include "tools/content/VoxelMesher.h"

namespace content {
namespace {

class VoxelMesherTest : public testing::Test {
  protected:
    void SetUp() override {
        for (int z = 0; z < 2; ++z) {
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 2; ++x) {
                    cube.Set(x, y, z, 1);
                }
            }
        }
    }

    // Every quad's winding agrees with its normal, which points away from `centre`.
    static void ExpectOutward(const MeshData& mesh, const engine::Vector3& centre) {
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto& a = mesh.positions[mesh.indices[t]];
            const auto& b = mesh.positions[mesh.indices[t + 1]];
            const auto& c = mesh.positions[mesh.indices[t + 2]];
            const engine::Vector3 n = mesh.normals[mesh.indices[t]];
            // The cross product follows the corner order, so a triangle wound the wrong way gives
            // a negative value.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f);
            // This holds for convex shapes with the centre inside; on a hollow shape a correct
            // face may point towards the centre.
            EXPECT_GT(glm::dot((a + b + c) / 3.0f - centre, n), 0.0f);
        }
    }

    VoxelGrid cube{2, 2, 2};
    std::vector<engine::Color> colors{{1, 0, 0, 1}};
};

TEST_F(VoxelMesherTest, OnePartKeepsOnlyOuterFaces) {
    const MeshData mesh = BuildVoxelMesh(cube, colors, 1.0f, {1, 1, 1});
    // Six sides of 2 x 2 faces make 24. The eight voxels have 48 faces in all, and the 24 inner
    // ones are gone.
    EXPECT_EQ(mesh.QuadCount(), 24u);
    EXPECT_EQ(mesh.positions.size(), mesh.normals.size());
    EXPECT_EQ(mesh.positions.size(), mesh.colors.size());
    ExpectOutward(mesh, {0, 0, 0});
    const Bounds bounds = BoundsOf(mesh);
    // The origin {1, 1, 1} is subtracted from the grid coordinates 0 to 2, which centres the cube
    // on zero.
    EXPECT_EQ(bounds.min, engine::Vector3(-1, -1, -1));
    EXPECT_EQ(bounds.max, engine::Vector3(1, 1, 1));
}

TEST_F(VoxelMesherTest, SplitPartsKeepTheirInnerFaces) {
    // The filter picks the voxels of this part. Neighbours it turns down count as empty, which
    // opens the faces on the cut.
    const MeshData left =
        BuildVoxelMesh(cube, colors, 0.5f, {0, 0, 0}, [](int x, int, int) { return x == 0; });
    const MeshData right =
        BuildVoxelMesh(cube, colors, 0.5f, {0, 0, 0}, [](int x, int, int) { return x == 1; });
    // Each half is a closed 1 x 2 x 2 box: 16 quads, 4 of them on the cut.
    EXPECT_EQ(left.QuadCount(), 16u);
    EXPECT_EQ(right.QuadCount(), 16u);
    // At a voxel size of 0.5 the left half spans 0 to 0.5 in x and 0 to 1 in y and z, so this
    // point is its middle.
    ExpectOutward(left, {0.25f, 0.5f, 0.5f});
    ExpectOutward(right, {0.75f, 0.5f, 0.5f});
}

TEST_F(VoxelMesherTest, FrontFacesMinusZAndCarriesPaletteColours) {
    VoxelGrid grid(1, 1, 2);
    // A cell holds the palette index plus one, as 0 means empty, so the value 2 picks palette[1].
    grid.Set(0, 0, 0, 2);
    grid.Set(0, 0, 1, 1);
    const std::vector<engine::Color> palette{{0, 0, 1, 1}, {0, 1, 0, 1}};
    const MeshData mesh = BuildVoxelMesh(grid, palette, 1.0f, {0, 0, 0});
    // Two voxels have 12 faces, and the two that touch are dropped even though the colours differ.
    EXPECT_EQ(mesh.QuadCount(), 10u);
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        if (mesh.normals[v] == engine::Vector3(0, 0, -1)) {
            EXPECT_EQ(mesh.colors[v], palette[1]);  // layer 0 is the front
            EXPECT_EQ(mesh.positions[v].z, 0.0f);
        }
    }
}

}  // namespace
}  // namespace content
