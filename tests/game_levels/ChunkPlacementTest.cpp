/*
 * Checks how a level is assembled: LevelByChunkGenerator copies chunk assets, lines them up along
 * z and can merge their ground into a single object, and MeshCombiner does the merging. Options
 * such as isNeedCombineMesh are set before Generate, which does the whole job in one call. Objects
 * that should be gone are looked at after Step(), through handles taken earlier that turn false
 * once their object is destroyed. The last tests use MeshCombiner without a generator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "LevelsFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/MeshCollider.h"
#include "game/levels/ChunkRowPlacement.h"
#include "game/levels/LevelByChunkGenerator.h"
#include "game/levels/MeshCombiner.h"

namespace game::test {
namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ChunkPlacementTest : public LevelsTest {
  protected:
    ChunkPlacementTest() {
        generatorObject = engine::SceneObject::Create("Generator");
        // The height of -1 brings out mix-ups of local and world space. The holder inherits it
        // until a test calls SetPosition, which sets a world position: after {0, 0, 4} the holder
        // is at height 0.
        generatorObject->SetPosition({0.0f, -1.0f, 0.0f});
        holder = engine::SceneObject::Create("Chunks", generatorObject);
        generator = generatorObject->AddComponent<LevelByChunkGenerator>();
        generator->chunksTransform = holder;
    }

    // A chunk asset held by the test for as long as it runs.
    engine::Handle<BaseChunk> Asset(const ChunkShape& shape) {
        // The test owns the template through this list; the returned handle alone would not keep
        // it alive.
        templates.push_back(MakeChunkObject(shape));
        return templates.back()->GetComponent<BaseChunk>();
    }

    std::vector<engine::Handle<BaseChunk>> Generate(
        const std::vector<engine::Handle<BaseChunk>>& assets) {
        return generator->GenerateChunks<BaseChunk>(assets, PlaceChunkInRow);
    }

    std::vector<std::unique_ptr<engine::SceneObject>> templates;
    engine::Handle<engine::SceneObject> generatorObject;
    engine::Handle<engine::SceneObject> holder;
    engine::Handle<LevelByChunkGenerator> generator;
};

TEST_F(ChunkPlacementTest, ChunksStandEdgeToEdgeAlongZ) {
    holder->SetPosition({2.0f, 1.0f, 0.0f});
    ChunkShape offCentre;
    offCentre.groundCenter = {0.0f, 0.0f, 3.0f};  // the pivot 2 units from the near edge
    const auto assets = std::vector{Asset({}), Asset({}), Asset(offCentre)};
    const auto chunks = Generate(assets);

    ASSERT_EQ(chunks.size(), 3u);
    // The default ground is 10 long and centred on its pivot, so the first chunk covers z -5 to 5
    // and the second, at 10, covers 5 to 15. The third ground reaches from -2 to 8 around its
    // pivot, so the pivot goes to 15 + 2 = 17 and the far edge to 17 + 8 = 25.
    ExpectNear(chunks[0]->Owner().Position(), {2, 1, 0});
    ExpectNear(chunks[1]->Owner().Position(), {2, 1, 10});
    ExpectNear(chunks[2]->Owner().Position(), {2, 1, 17});
    EXPECT_NEAR(chunks[0]->LeftDownPosition().z, -5.0f, 1e-4f);
    EXPECT_NEAR(chunks[0]->RightUpPosition().z, 5.0f, 1e-4f);
    EXPECT_NEAR(chunks[1]->LeftDownPosition().z, 5.0f, 1e-4f);
    EXPECT_NEAR(chunks[2]->LeftDownPosition().z, chunks[1]->RightUpPosition().z, 1e-4f);
    EXPECT_NEAR(chunks[2]->RightUpPosition().z, 25.0f, 1e-4f);

    for (const auto& chunk : chunks) {
        EXPECT_EQ(chunk->Owner().Parent(), holder);
    }
    EXPECT_EQ(generator->ActiveChunks(), chunks);
    // This list holds the assets passed in, not the copies, in the same order as the active
    // chunks.
    EXPECT_EQ(generator->ActiveChunksPrefabs(), assets);
    EXPECT_FALSE(generator->ResultGround());
}

TEST_F(ChunkPlacementTest, OneCombinedChunkLeavesOnlyTheResultGround) {
    holder->SetPosition({0.0f, 0.0f, 4.0f});
    // Must be set before Generate, since the merged ground is built within that call.
    generator->isNeedCombineMesh = true;
    const auto chunks = Generate({Asset({})});
    ASSERT_EQ(chunks.size(), 1u);
    ExpectNear(chunks[0]->Owner().Position(), {0, 0, 4});
    // Taken while the chunk's own ground still exists, to show after Step() that merging removed
    // it.
    const engine::Handle<engine::SceneObject> ownGround =
        chunks[0]->GroundMeshFilter()->GameObject();

    const auto ground = generator->ResultGround();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->Name(), "ResultGround");
    EXPECT_EQ(ground->Parent(), generatorObject);
    // The result stays at the world origin although its parent is at height -1. Its vertices are
    // already in world space, so an offset on the object would shift them twice.
    ExpectNear(ground->Position(), {0, 0, 0});
    EXPECT_EQ(ground->Layer(), 3);
    const auto mesh = ground->GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_TRUE(mesh);
    // The merged vertices are in world space.
    ExpectNear(mesh->GetBounds().Min(), {-2.0f, -0.1f, -1.0f});
    // The ground is 4 wide, 0.2 high and 10 long, and the holder moved it to z 4, hence z from 4 -
    // 5 = -1 to 4 + 5 = 9.
    ExpectNear(mesh->GetBounds().Max(), {2.0f, 0.1f, 9.0f});
    auto collider = ground->GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->SharedMesh(), mesh);

    Step();
    EXPECT_FALSE(ownGround);
}

TEST_F(ChunkPlacementTest, SubMeshesAndMaterialsKeepTheirOrder) {
    generator->isNeedCombineMesh = true;
    ChunkShape shape;
    shape.subMeshes = 3;
    shape.materials = {NamedMaterial("m0"), NamedMaterial("m1"), NamedMaterial("m2")};
    Generate({Asset(shape), Asset(shape)});

    const auto ground = generator->ResultGround();
    ASSERT_TRUE(ground);
    const auto mesh = ground->GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_EQ(mesh->SubMeshCount(), 6u);
    const Materials& materials = ground->GetComponent<engine::MeshRenderer>()->SharedMaterials();
    ASSERT_EQ(materials.size(), 6u);
    // Two chunks of three sub-meshes give six, chunk after chunk. Entry 4 is therefore the second
    // chunk's "m1", as 4 % 3 = 1.
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(materials[k], shape.materials[k % 3]) << k;
    }
    // Sub-mesh 4 is the second chunk's second sub-mesh: its triangles lie in that chunk.
    for (std::uint32_t index : mesh->subMeshes[4]) {
        // The second chunk starts at z 5; the bound is slightly lower to allow for rounding.
        EXPECT_GE(mesh->positions.at(index).z, 4.99f);
    }
    // The holder was not moved here, so the ground lies around height -1, and two chunks of length
    // 10 cover z -5 to 15.
    ExpectNear(mesh->GetBounds().Min(), {-2.0f, -1.1f, -5.0f});
    ExpectNear(mesh->GetBounds().Max(), {2.0f, -0.9f, 15.0f});
}

TEST_F(ChunkPlacementTest, ResetGeneratorRemovesEverythingAndTwiceIsHarmless) {
    generator->isNeedCombineMesh = true;
    // Generate returns its own list of handles, which stays filled when the generator empties
    // ActiveChunks and can be used to see the chunks go.
    const auto chunks = Generate({Asset({}), Asset({})});
    const auto ground = generator->ResultGround();

    generator->ResetGenerator();
    EXPECT_TRUE(generator->ActiveChunks().empty());
    EXPECT_FALSE(generator->ResultGround());
    // Called again before Step(), so it must also cope with objects whose removal was only just
    // requested.
    generator->ResetGenerator();
    Step();
    EXPECT_FALSE(chunks[0] || chunks[1] || ground);
    // A reset forgets the copies but keeps the list of assets they were made from.
    EXPECT_EQ(generator->ActiveChunksPrefabs().size(), 2u);
}

TEST_F(ChunkPlacementTest, ResetChunkPutsAFreshCopyInPlace) {
    // The turned holder makes it visible whether the fresh copy takes over its rotation.
    holder->SetEulerAngles({0.0f, 90.0f, 0.0f});
    const auto chunks = Generate({Asset({}), Asset({})});
    const engine::Vector3 where = chunks[1]->Owner().Position();

    const auto fresh = generator->ResetChunk(1);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, chunks[1]);
    ExpectNear(fresh->Owner().Position(), where);
    const engine::Quaternion rotation = fresh->Owner().Rotation();
    // A w of 1 or -1 means no rotation, as a quaternion and its negative describe the same one.
    // Had the copy kept the holder's 90 degrees, w would be about 0.707.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-5f);
    // The fresh copy hangs under the generator, not under the holder like its predecessor, so its
    // place is compared in world space.
    EXPECT_EQ(fresh->Owner().Parent(), generatorObject);
    EXPECT_EQ(generator->ActiveChunks()[1], fresh);
    EXPECT_EQ(generator->ActiveChunks()[0], chunks[0]);
    Step();
    EXPECT_FALSE(chunks[1]);
    EXPECT_TRUE(fresh);
}

TEST_F(ChunkPlacementTest, ResetChunkOutsideTheListChangesNothing) {
    const auto chunks = Generate({Asset({})});
    // With one chunk, 1 is the first index past the end. Both this and the negative index must
    // throw before anything is destroyed, which the check after Step() confirms.
    EXPECT_THROW(generator->ResetChunk(1), std::out_of_range);
    EXPECT_THROW(generator->ResetChunk(-1), std::out_of_range);
    Step();
    EXPECT_TRUE(chunks[0]);
    EXPECT_EQ(generator->ActiveChunks(), chunks);
}

// Two loose meshes with renderers for the combiner.
class MeshCombinerTest : public LevelsTest {
  protected:
    engine::Handle<engine::MeshFilter> Source(const ChunkShape& shape, const engine::Vector3& at,
                                              int layer) {
        // Attach gives the object to the scene, so nothing in the test has to own it. The filter
        // may sit on a child, which is why the layer below is set on the filter's own object.
        auto object = engine::Attach(MakeChunkObject(shape), nullptr);
        object->SetPosition(at);
        auto filter = object->GetComponentInChildren<engine::MeshFilter>();
        filter->Owner().SetLayer(layer);
        return filter;
    }
};

TEST_F(MeshCombinerTest, CombineMergesIntoAChildAndDeactivatesTheSources) {
    ChunkShape two;
    two.subMeshes = 2;
    two.materials = {NamedMaterial("a"), NamedMaterial("b")};
    ChunkShape one;
    one.materials = {NamedMaterial("c")};
    auto combiner = engine::SceneObject::Create("Combiner")->AddComponent<MeshCombiner>();
    // The layers differ on purpose: the result must take 5, the layer of the first source.
    combiner->meshFilters = {Source(two, {0, 0, 0}, 5), Source(one, {0, 0, 20}, 6)};

    combiner->Combine();
    auto result = combiner->resultMeshFilter;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Owner().Name(), "ResultMeshFilter");
    EXPECT_EQ(result->Owner().Parent(), combiner->GameObject());
    EXPECT_EQ(result->Owner().Layer(), 5);
    EXPECT_EQ(result->SharedMesh()->SubMeshCount(), 3u);
    // Materials follow the order of the sources, then of their sub-meshes: two from the first and
    // one from the second match the three sub-meshes.
    const Materials expected = {two.materials[0], two.materials[1], one.materials[0]};
    EXPECT_EQ(result->Owner().GetComponent<engine::MeshRenderer>()->SharedMaterials(), expected);
    EXPECT_TRUE(result->Owner().GetComponent<engine::MeshCollider>());
    for (const auto& source : combiner->meshFilters) {
        EXPECT_FALSE(source->Owner().ActiveSelf());
    }
    Step();
    // The sources are only switched off. They outlive the step, unlike the ground of a generated
    // chunk.
    EXPECT_TRUE(combiner->meshFilters[0] && combiner->meshFilters[1]);

    // Again: the same result object, still one collider.
    combiner->Combine();
    // The second run works from sources that are already inactive, and it must refill the existing
    // child instead of adding another object or collider.
    EXPECT_EQ(combiner->resultMeshFilter, result);
    EXPECT_EQ(result->Owner().GetComponents<engine::MeshCollider>().size(), 1u);
}

TEST_F(MeshCombinerTest, VerticesAndNormalsArePlacedInWorldSpace) {
    ChunkShape shape;
    shape.groundSize = {2.0f, 2.0f, 2.0f};
    auto filter = Source(shape, {10, 0, 0}, 0);
    // A negative scale on one axis turns the winding of every triangle around, so the combiner has
    // to swap it back or the faces would point inwards.
    filter->Owner().SetLocalScale({-1.0f, 1.0f, 3.0f});  // mirrored in x
    // The old entry shows that the list is cleared and not merely appended to.
    Materials materials{NamedMaterial("stale")};
    const auto mesh = MeshCombiner::CombineMeshes({filter}, false, materials);
    EXPECT_TRUE(materials.empty());

    // The box reaches 1 from its centre on each side: x 10 - 1 to 10 + 1, and z stretched by 3 to
    // -3 and 3.
    ExpectNear(mesh->GetBounds().Min(), {9, -1, -3});
    ExpectNear(mesh->GetBounds().Max(), {11, 1, 3});
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    const auto& triangles = mesh->subMeshes.at(0);
    // Writing the condition as t + 2 < size avoids an unsigned wrap-around if the list were empty.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const engine::Vector3 a = mesh->positions[triangles[t]];
        const engine::Vector3 b = mesh->positions[triangles[t + 1]];
        const engine::Vector3 c = mesh->positions[triangles[t + 2]];
        // Measured from the middle of the box at x 10, a triangle's centre points outwards. A
        // positive dot product with the face normal below therefore means the face looks outwards
        // too.
        const engine::Vector3 centre = (a + b + c) / 3.0f - engine::Vector3(10, 0, 0);
        // Faces still wind outwards after the mirroring, as the box was authored.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), centre), 0.0f) << "triangle " << t / 3;
    }
}

// A filter with no mesh throws; it is not left out of the result in silence.
TEST_F(MeshCombinerTest, AFilterWithoutAMeshIsAMissingObject) {
    auto filter = engine::SceneObject::Create("Empty")->AddComponent<engine::MeshFilter>();
    Materials materials;
    EXPECT_THROW(MeshCombiner::CombineMeshes({filter}, false, materials),
                 engine::MissingObjectError);
}

}  // namespace
}  // namespace game::test
