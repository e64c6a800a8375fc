/*
 * Checks when a MeshRenderer hands out the materials it shares with others and when it makes its
 * own, and how its world bounds follow the object. The tests build objects, add components and
 * read the results straight back, without stepping the engine. Materials are compared by pointer,
 * so a copy with equal values still counts as a different material.
 */
#include <memory>

#include "WorldFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"

using namespace engine;
using engine::test::ExpectNear;

namespace {

class MeshRendererTest : public test::WorldTest {
  protected:
    static std::shared_ptr<Material> Tinted(float factor) {
        auto material = std::make_shared<Material>();
        material->SetFloat("_Factor", factor);
        return material;
    }
};

}  // namespace

TEST_F(MeshRendererTest, OwnMaterialsAreCopiedOnceAndShareNothing) {
    auto shared = Tinted(1);
    auto a = MakeObject("a", {0, 0, 0})->AddComponent<MeshRenderer>();
    auto b = MakeObject("b", {0, 0, 0})->AddComponent<MeshRenderer>();
    // The same material fills both slots, which shows that copies are made per slot: own[0] and
    // own[1] differ although they come from one source.
    a->SetSharedMaterials({shared, shared});
    b->SetSharedMaterials({shared});

    auto own = a->Materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[0], own[1]);
    own[0]->SetFloat("_Factor", 0);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Factor"), 1);
    EXPECT_EQ(a->Materials(), own);  // no second copy
    // Asking for own materials also replaces the renderer's shared list, so both getters now give
    // the copies. The other renderer, which never asked, keeps the original.
    EXPECT_EQ(a->SharedMaterials(), own);
    EXPECT_EQ(b->SharedMaterial(), shared);

    // Materials given with SetMaterials are the renderer's own already.
    auto mine = Tinted(0.5f);
    b->SetMaterials({mine});
    EXPECT_EQ(b->Materials()[0], mine);
    EXPECT_EQ(b->GetMaterial(), mine);
}

TEST_F(MeshRendererTest, ClonesShareMaterialsAndMeshUntilAskedForTheirOwn) {
    auto object = MakeObject("part", {0, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterials({Tinted(1)});
    auto copy = Instantiate(*renderer);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->SharedMesh(), mesh);
    // This comparison has to come before the copy's Materials() call, which swaps the copy's list
    // for its own materials.
    EXPECT_EQ(copy->SharedMaterials(), renderer->SharedMaterials());
    EXPECT_NE(copy->Materials()[0], renderer->SharedMaterials()[0]);
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheObject) {
    auto object = MakeObject("ground", {10, 0, 0});
    object->SetLocalScale({2, 1, 1});
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-1, -1, -3}, {3, 1, 3}};  // centre (1, 0, 0), extents (2, 1, 3)
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto renderer = object->AddComponent<MeshRenderer>();
    // The mesh centre is scaled and then moved: 10 + 2 * 1 = 12. The x extent doubles from 2 to 4.
    const Bounds bounds = renderer->WorldBounds();
    ExpectNear(bounds.center, {12, 0, 0});
    ExpectNear(bounds.extents, {4, 1, 3});
    // A quarter turn about y swaps the x and z extents, so {4, 1, 3} becomes {3, 1, 4}.
    object->SetEulerAngles({0, 90, 0});
    ExpectNear(renderer->WorldBounds().extents, {3, 1, 4});
    // Without a mesh: a point at the object.
    auto bare = MakeObject("bare", {1, 2, 3})->AddComponent<MeshRenderer>();
    ExpectNear(bare->WorldBounds().center, {1, 2, 3});
    ExpectNear(bare->WorldBounds().extents, {0, 0, 0});
}
