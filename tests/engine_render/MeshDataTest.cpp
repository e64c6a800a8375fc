/*
 * Checks mesh validation, bounds and the built-in shapes without a graphics device.
 * ValidateMeshData returns an empty string for a good mesh and a message otherwise. The rejection
 * cases each take the same valid triangle, spoil one thing in it and look for a fragment of the
 * message, so a failure can be put down to that one change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshData.h"
#include "engine/render/MeshShapes.h"

namespace engine {
namespace {

// The smallest valid mesh: three positions and three indices, with normals, colours, uvs and
// sub-meshes left empty because they are optional.
MeshData Triangle() {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.indices = {0, 1, 2};
    return mesh;
}

TEST(MeshData, ShapesAndPlainTrianglesAreValid) {
    EXPECT_EQ(ValidateMeshData(Triangle()), "");
    EXPECT_EQ(ValidateMeshData(MakeBox({1, 2, 3})), "");
    EXPECT_EQ(ValidateMeshData(MakeQuad({2, 1})), "");
}

struct BadMesh {
    const char* name;
    // A plain function pointer, so the lambdas in the cases below must not capture anything.
    void (*spoil)(MeshData&);
    const char* expected;  // part of the message
};

class MeshDataRejects : public ::testing::TestWithParam<BadMesh> {};

TEST_P(MeshDataRejects, WithAMessage) {
    MeshData mesh = Triangle();
    GetParam().spoil(mesh);
    // A mesh wrongly accepted fails here as well, since the fragment cannot be found in an empty
    // message.
    EXPECT_NE(ValidateMeshData(mesh).find(GetParam().expected), std::string::npos)
        << ValidateMeshData(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshDataRejects,
    ::testing::Values(
        BadMesh{"NoPositions", [](MeshData& m) { m.positions.clear(); }, "no positions"},
        BadMesh{"FewerNormals",
                [](MeshData& m) {
                    m.normals = {{0, 0, 1}};
                },
                "1 normals"},
        BadMesh{"FewerColours", [](MeshData& m) { m.colors = {Color::White()}; }, "1 colours"},
        BadMesh{"MoreUvs", [](MeshData& m) { m.uvs.assign(4, {}); }, "4 uvs"},
        BadMesh{"NoIndices", [](MeshData& m) { m.indices.clear(); }, "index count 0"},
        BadMesh{"PartTriangle", [](MeshData& m) { m.indices.push_back(0); }, "index count 4"},
        BadMesh{"IndexOutside", [](MeshData& m) { m.indices[2] = 3; }, "index 3 is outside"},
        BadMesh{"SubMeshPastEnd",
                [](MeshData& m) {
                    m.subMeshes = {{0, 6}};
                },
                "sub-mesh 0"},
        BadMesh{"SubMeshSplitsTriangle",
                [](MeshData& m) {
                    // Indices 1 and 2 do lie within the three, so this range is refused for not
                    // being made of whole triangles, not for passing the end.
                    m.subMeshes = {{1, 2}};
                },
                "sub-mesh 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshData, BoundsEncloseThePositions) {
    const Bounds bounds = ComputeBounds(MakeBox({2, 4, 6}));
    // The box is centred on the origin, so sizes 2, 4 and 6 reach 1, 2 and 3 to each side.
    EXPECT_EQ(bounds.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(bounds.Max(), Vector3(1, 2, 3));
    EXPECT_EQ(bounds.center, Vector3(0));
}

TEST(MeshData, BoxNormalsPointOutOfTheBox) {
    const MeshData box = MakeBox({1, 1, 1});
    for (std::size_t i = 0; i < box.positions.size(); ++i) {
        // As the box is centred on the origin, an outward normal has a positive dot product with
        // its corner, here 0.5; an inward one would give -0.5.
        EXPECT_GT(glm::dot(box.normals[i], box.positions[i]), 0.0f) << i;
    }
}

}  // namespace
}  // namespace engine
