/*
 * Checks the binary mesh format by turning meshes into bytes and reading them back, through
 * Resources or straight from memory. The parameterized test starts from the bytes of one valid
 * mesh, lets a case damage them, writes them to a temporary folder and expects the load to fail
 * with an error that names the file. The cases address fixed byte offsets, so a change to the
 * sample mesh or the file layout has to be carried into them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "AssetTestSupport.h"
#include "engine/assets/BinaryMeshFile.h"
#include "engine/assets/MeshFile.h"
#include "support/CaseName.h"

namespace assets_test {
namespace {

// Two triangles on two sub-meshes, every attribute set.
std::unique_ptr<Mesh> SampleMesh() {
    auto made = std::make_unique<Mesh>();
    Mesh& mesh = *made;
    // The lone z of -2.5 gives the bounds some depth: from (0, 0, -2.5) to (1, 1, 0).
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, -2.5f}};
    mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.subMeshes = {{0, 1, 2}, {0, 2, 3}};
    return made;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Overwrites four bytes in place, in the byte order of the machine; offset + 4 must not go past
// the end.
void PutU32(std::vector<std::uint8_t>& bytes, size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

using BinaryMeshTest = AssetTest;

TEST_F(BinaryMeshTest, RoundTripsThroughResourcesAndWinsOverTheJsonForm) {
    TempFolder folder("binary-mesh");
    const auto made = SampleMesh();
    const Mesh& mesh = *made;
    ASSERT_TRUE(SaveBinaryMesh(mesh, folder.Path() / "Meshes/quad.mesh"));
    // A stale readable copy beside it is not what the game reads.
    folder.Write("Meshes/quad.mesh.json", R"({"positions": [0, 0, 0]})");
    Resources::SetRoot(folder.Path());

    // The path has no extension, so both files answer to it. The JSON one holds a single vertex,
    // so getting four positions back shows which was read.
    auto loaded = Resources::Load<Mesh>("Meshes/quad");
    ASSERT_TRUE(loaded) << Errors();
    EXPECT_EQ(loaded->positions, mesh.positions);
    EXPECT_EQ(loaded->normals, mesh.normals);
    EXPECT_EQ(loaded->colors, mesh.colors);
    EXPECT_EQ(loaded->uvs, mesh.uvs);
    EXPECT_EQ(loaded->subMeshes, mesh.subMeshes);
    EXPECT_EQ(loaded->GetBounds().Min(), Vector3(0, 0, -2.5f));
    EXPECT_EQ(loaded->GetBounds().Max(), Vector3(1, 1, 0));
    // The same mesh always gives the same bytes (the content rebuild is compared byte for byte).
    EXPECT_EQ(MeshToBytes(*loaded), MeshToBytes(mesh));
}

TEST_F(BinaryMeshTest, AbsentAttributesStayAbsent) {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The empty second sub-mesh has to come back as an empty list, not vanish.
    mesh.subMeshes = {{0, 1, 2}, {}};
    const AssetFile file{"M", "M.mesh"};
    auto loaded = MeshFromBytes(MeshToBytes(mesh), file);
    ASSERT_TRUE(loaded) << Errors();
    EXPECT_TRUE(loaded->normals.empty());
    EXPECT_TRUE(loaded->colors.empty());
    EXPECT_TRUE(loaded->uvs.empty());
    EXPECT_EQ(loaded->subMeshes, mesh.subMeshes);
}

TEST_F(BinaryMeshTest, RefusesToWriteUnevenAttributes) {
    auto made = SampleMesh();
    Mesh& mesh = *made;
    // Leaves 3 uvs for 4 vertices. MeshToBytes refuses with an empty vector, SaveBinaryMesh with
    // false and no file.
    mesh.uvs.pop_back();
    EXPECT_TRUE(MeshToBytes(mesh).empty());
    TempFolder folder("binary-mesh-uneven");
    EXPECT_FALSE(SaveBinaryMesh(mesh, folder.Path() / "M.mesh"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "M.mesh"));
}

// damage edits the sample's bytes in place; expected is a piece of the error the load must then
// log.
struct BrokenMeshCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* expected;
};

// Offsets: 0 magic, 4 version, 6 attributes, 8 vertex count, 12 sub-mesh count, 16 index
// counts, then the data.
const std::vector<BrokenMeshCase> BROKEN_CASES = {
    {"truncated by one byte", [](auto& b) { b.pop_back(); }, "truncated mesh: 239 bytes"},
    {"cut inside the header", [](auto& b) { b.resize(10); }, "truncated mesh: 10 bytes"},
    {"empty", [](auto& b) { b.clear(); }, "truncated mesh: 0 bytes"},
    {"one byte too many", [](auto& b) { b.push_back(0); }, "oversized mesh: 241 bytes"},
    {"not a mesh", [](auto& b) { b[0] = '{'; }, "not a binary mesh"},
    {"other version", [](auto& b) { b[4] = 7; }, "mesh format version 7, this build reads 1"},
    {"unknown attribute", [](auto& b) { b[6] |= 8; }, "unknown vertex attributes"},
    {"vertex count beyond the file",
     [](auto& b) { PutU32(b, 8, std::numeric_limits<std::uint32_t>::max()); },
     "truncated mesh: 240 bytes, its counts (4294967295 vertices"},
    {"sub-mesh count beyond the file",
     [](auto& b) { PutU32(b, 12, std::numeric_limits<std::uint32_t>::max()); },
     "the header of 4294967295 sub-meshes takes"},
    {"index count not a whole triangle", [](auto& b) { PutU32(b, 16, 4); },
     "sub-mesh 0 has 4 indices"},
    {"index beyond the vertices", [](auto& b) { PutU32(b, b.size() - 4, 4); },
     "sub-mesh 1: vertex index 4 is beyond the 4 vertices"},
    {"not a number",
     [](auto& b) {
         // Offset 24 is the first value after the header: 16 fixed bytes and two index counts of 4
         // bytes.
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(b.data() + 24, &nan, sizeof nan);
     },
     "not a finite number"},
};

// Found by gtest through the namespace of the type, so a failing case prints its name instead of
// raw bytes.
void PrintTo(const BrokenMeshCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenBinaryMeshTest : public AssetTest,
                             public ::testing::WithParamInterface<BrokenMeshCase> {};

TEST_P(BrokenBinaryMeshTest, LoadFailsNamingTheFile) {
    std::vector<std::uint8_t> bytes = MeshToBytes(*SampleMesh());
    // 24 bytes of header, 4 vertices of 12 floats (192) and 6 indices (24) make 240.
    ASSERT_EQ(bytes.size(), 240u);  // the offsets of the cases assume this layout
    GetParam().damage(bytes);
    TempFolder folder("binary-mesh-broken");
    folder.Write("Meshes/bad.mesh", AsText(bytes));
    Resources::SetRoot(folder.Path());

    EXPECT_EQ(Resources::Load<Mesh>("Meshes/bad"), nullptr);
    // Both pieces must occur in the same error.
    EXPECT_TRUE(HasError({"Meshes/bad.mesh: ", GetParam().expected})) << Errors();
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenBinaryMeshTest, ::testing::ValuesIn(BROKEN_CASES),
                         testing_support::CaseName());

}  // namespace
}  // namespace assets_test
