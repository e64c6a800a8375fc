/*
 * Casts rays and spheres against box, sphere and mesh colliders and compares the hits with
 * distances worked out by hand. Most tests place objects, set collider fields and query at once,
 * so they also show that a change to a transform, layer or enabled flag counts in the next query
 * without a frame in between. The rays start 10 units from the origin plane, which makes an
 * expected distance easy to derive from the surface position. The last test covers the layer names
 * and bit masks that the queries filter by.
 */
#include <memory>

#include "WorldFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using engine::test::ExpectNear;

namespace {

class PhysicsTest : public test::WorldTest {
  protected:
    // The collider keeps its default size. The tests count on that being a unit cube, whose faces
    // lie 0.5 from the centre.
    Handle<BoxCollider> Box(const char* name, const Vector3& position, int layer = 0) {
        auto object = MakeObject(name, position);
        object->SetLayer(layer);
        return object->AddComponent<BoxCollider>();
    }

    // A unit square in the object's x-y plane, as two triangles (in sub-mesh 1).
    static std::shared_ptr<Mesh> Square() {
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        // Sub-mesh 0 is left empty so that a collider reading just the first sub-mesh would have
        // no triangles to hit.
        mesh->subMeshes = {{}, {0, 1, 2, 0, 2, 3}};
        return mesh;
    }

    // Starts at y = 10, so the hit distance is 10 minus the height of the surface. AlongZ starts
    // at z = -10, so there it is 10 plus the surface's z.
    static Ray Down(float x, float z) { return Ray({x, 10, z}, {0, -1, 0}); }
    static Ray AlongZ(float x, float y) { return Ray({x, y, -10}, {0, 0, 1}); }
};

}  // namespace

TEST_F(PhysicsTest, RaycastTakesTheNearerBoxWithinMaskAndDistance) {
    // The farther box is made first, so taking the first collider found would give the wrong
    // answer.
    auto far = Box("far", {0, 0, 5});
    auto near = Box("near", {0, 0, 2}, 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(0, 0), hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.GameObject(), near->GameObject());
    // The near face is at 2 - 0.5 = 1.5, and the ray starts at -10, which gives 11.5. The limits
    // 11.4 and 11.6 below lie just short of and just past it.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-4f);
    ExpectNear(hit.point, {0, 0, 1.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    // Mask(0) lets through layer 0 alone. The nearer box is on layer 8, so the ray passes it and
    // reaches the far one.
    ASSERT_TRUE(
        Physics::Raycast(AlongZ(0, 0), hit, Physics::INFINITE_DISTANCE, LayerMask::Mask(0)));
    EXPECT_EQ(hit.collider, far);
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 0), 11.4f));
    EXPECT_TRUE(Physics::Raycast(AlongZ(0, 0), 11.6f));
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 0), hit, 100.0f, LayerMask::NOTHING));
    EXPECT_FALSE(Physics::Raycast(AlongZ(3, 0)));

    // The default mask leaves this layer out, so the far box is hit although the near one is in
    // front. Passing ALL_LAYERS brings the near box back.
    near->Owner().SetLayer(LayerMask::IGNORE_RAYCAST_LAYER);
    ASSERT_TRUE(Physics::Raycast(AlongZ(0, 0), hit));
    EXPECT_EQ(hit.collider, far);
    ASSERT_TRUE(Physics::Raycast(AlongZ(0, 0), hit, 100.0f, LayerMask::ALL_LAYERS));
    EXPECT_EQ(hit.collider, near);
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    auto box = Box("box", {0, 0, 0});
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 0)));
    box->SetEnabled(true);
    box->Owner().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 0)));
    box->Owner().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(AlongZ(0, 0)));
    // Destroyed at the end of the frame: usable until then.
    Destroy(box->GameObject());
    EXPECT_TRUE(Physics::Raycast(AlongZ(0, 0)));
    // The step ends the frame and carries out the pending Destroy, so the collider is gone from
    // the next query.
    engine.Step(1 / 60.f);
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 0)));
    // A detached template is never in the world.
    SceneObject detached("template");
    detached.AddComponent<BoxCollider>();
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 0)));
}

TEST_F(PhysicsTest, InstantiatedCollidersKeepTheirShape) {
    auto original = Box("original", {0, 0, 0});
    // The top face is at 1 + 6 / 2 = 4, so a ray from y = 10 travels 6. A copy that fell back to
    // the default shape would give 9.5.
    original->size = {1, 6, 1};
    original->center = {0, 1, 0};
    auto copy = Instantiate(original->Owner(), Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(5, 0), hit));
    EXPECT_EQ(hit.GameObject(), copy);
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
}

TEST_F(PhysicsTest, BoxFollowsRotationAndLossyScale) {
    // When hits is false, distance and normal are not read, so those rows leave them empty.
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 parentScale;
        Vector3 size;
        Vector3 center;
        Ray ray;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // The expected distance is 10 minus the top of the box. A parent scale of 4 on y gives a half
    // height of 2, hence 8. The box turned about z is just 0.5 wide on each side, so Down(1, 0)
    // misses it. A centre of (0, 0, 3) turned 90 degrees about y lands at x = 3. The last box
    // reaches 15 each way and so contains the start of the ray, which counts as no hit.
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, Down(0, 0), true, 9.5f, {0, 1, 0}},
        {"scaled by the parent",
         {0, 0, 0},
         {1, 4, 1},
         {1, 1, 1},
         {0, 0, 0},
         Down(0, 0),
         true,
         8.0f,
         {0, 1, 0}},
        // Size along x is 4: turned 90 degrees about z, the long side stands up.
        {"turned about z",
         {0, 0, 90},
         {1, 1, 1},
         {4, 1, 1},
         {0, 0, 0},
         Down(0, 0),
         true,
         8.0f,
         {0, 1, 0}},
        {"turned about z, off the short side",
         {0, 0, 90},
         {1, 1, 1},
         {4, 1, 1},
         {0, 0, 0},
         Down(1, 0),
         false,
         0,
         {}},
        // Turned 45 degrees about y: the face nearest the ray is the one of local -x, met
        // where world x = z - sqrt(0.5).
        {"face of a turned box",
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({-10, 0, 0.1f}, {1, 0, 0}),
         true,
         10.0f - 0.60710678f,
         {-0.7071068f, 0, 0.7071068f}},
        {"centre moves with rotation",
         {0, 90, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 3},
         Down(3, 0),
         true,
         9.5f,
         {0, 1, 0}},
        {"ray from inside",
         {0, 0, 0},
         {1, 1, 1},
         {30, 30, 30},
         {0, 0, 0},
         Down(0, 0),
         false,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = MakeObject("parent", {0, 0, 0});
        // The scale sits on the parent and the rotation on the child, so the collider has to
        // combine the whole chain of transforms, not just read its own object's scale.
        parent->SetLocalScale(c.parentScale);
        auto child = SceneObject::Create("box", parent);
        child->SetLocalEulerAngles(c.euler);
        auto box = child->AddComponent<BoxCollider>();
        box->size = c.size;
        box->center = c.center;
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.ray, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            ExpectNear(hit.normal, c.normal, 1e-4f);
            // Checks that the point and the distance agree, since the expected point is derived
            // from the ray and the expected distance.
            ExpectNear(hit.point, c.ray.GetPoint(c.distance), 1e-4f);
        }
        // Takes the child with it at once. A box left over from this case could stand in the way
        // of the next case's ray.
        DestroyImmediate(parent);
    }
}

TEST_F(PhysicsTest, SphereUsesLargestScale) {
    auto object = MakeObject("ball", {0, 0, 0});
    // The default radius of 0.5 grows by the largest factor, 3, to 1.5, while the centre offset is
    // scaled per axis: 1 * 2 = 2 along z. From z = -10 the centre is 12 away and the surface 10.5.
    object->SetLocalScale({1, 3, 2});
    auto sphere = object->AddComponent<SphereCollider>();
    sphere->center = {0, 0, 1};  // at world z 2 (scaled)
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(0, 0), hit));
    EXPECT_NEAR(hit.distance, 12.0f - 1.5f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    // 1.4 and 1.6 lie on either side of the scaled radius of 1.5.
    EXPECT_TRUE(Physics::Raycast(AlongZ(0, 1.4f)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(0, 1.6f)));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 2}, {0, 0, 1})));  // from inside
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1})));  // pointing away
}

TEST_F(PhysicsTest, MeshTrianglesInWorldSpace) {
    auto object = MakeObject("ground", {0, 0, 0});
    object->SetEulerAngles({90, 0, 0});  // the x-y square now lies flat, facing up or down
    // The scale applies along the square's own axes, before the turn: it reaches 2 each way in
    // world x and 1 each way in world z. The rays at 1.9 and 0.9 fall inside, those at 2.1 and 1.1
    // outside.
    object->SetLocalScale({4, 2, 1});
    auto collider = object->AddComponent<MeshCollider>();
    collider->SetSharedMesh(Square());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(1.9f, 0.9f), hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-5f);
    // Either triangle may be reported, but the index has to name one of the two.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_LE(hit.triangleIndex, 1);
    EXPECT_FALSE(Physics::Raycast(Down(2.1f, 0)));
    EXPECT_FALSE(Physics::Raycast(Down(0, 1.1f)));
    // Either face is hit: from below too, with the normal towards the ray.
    ASSERT_TRUE(Physics::Raycast(Ray({0, -3, 0}, {0, 1, 0}), hit));
    ExpectNear(hit.normal, {0, -1, 0}, 1e-5f);
    // The surface is exactly 10 away, so a limit of 9.9 stops short of it.
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 9.9f));
}

TEST_F(PhysicsTest, MeshColliderTakesTheMeshFilterMeshAndSkipsBadIndices) {
    auto object = MakeObject("ground", {0, 0, 0});
    auto mesh = Square();
    // Index 99 is past the four positions. This triangle has to be skipped without reading beyond
    // the array, and the good triangles must still be hit.
    mesh->subMeshes.push_back({0, 1, 99});
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    // No mesh is set on the collider: it takes the one from the MeshFilter on the same object.
    auto collider = object->AddComponent<MeshCollider>();
    EXPECT_EQ(collider->SharedMesh(), mesh);
    EXPECT_TRUE(Physics::Raycast(AlongZ(0.2f, 0.2f)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(0.6f, 0)));
    // A mesh changed in place is seen once it is marked changed.
    for (auto& p : mesh->positions) {
        // The half width grows from 0.5 to 2, so a ray at x = 1.5 now meets the square.
        p *= 4.0f;
    }
    // Writing to positions directly does not tell the collider anything, so this call is needed
    // before the new shape is used.
    mesh->MarkChanged();
    EXPECT_TRUE(Physics::Raycast(AlongZ(1.5f, 0)));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchedCollidersOnMask) {
    auto box = Box("box", {0, 0, 0});
    box->Owner().SetEulerAngles({0, 45, 0});
    auto ball = MakeObject("ball", {3, 0, 0})->AddComponent<SphereCollider>();
    auto groundObject = MakeObject("ground", {0, -2, 0});
    groundObject->SetLayer(9);
    // Lays the unit square flat at y = -2, reaching 0.5 each way in x and z.
    groundObject->SetEulerAngles({90, 0, 0});
    auto ground = groundObject->AddComponent<MeshCollider>();
    ground->SetSharedMesh(Square());

    // The found list is compared as a vector, so its order matters. The expected lists follow the
    // order in which the colliders were made above: box, ball, ground.
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        int mask;
        std::vector<Handle<Collider>> found;
    };
    // Each sphere is placed to touch by a small margin. In "turned box corner" it reaches x = 1.2
    // - 0.55 = 0.65, inside 0.707 but not 0.5. In "between box and ball" it spans 0.4 to 2.6, and
    // the ball starts at 2.5. In "beside the ground" the nearest edge is 0.5 away both sideways
    // and down, which is 0.707 and more than 0.6. In "box and ground" both surfaces are 0.75 from
    // the centre, within 0.8.
    const Case cases[] = {
        {"nothing near", {0, 5, 0}, 1.0f, LayerMask::ALL_LAYERS, {}},
        // The turned box reaches 0.707 along x; its face (unturned) would stop at 0.5.
        {"turned box corner", {1.2f, 0, 0}, 0.55f, LayerMask::ALL_LAYERS, {box}},
        {"between box and ball", {1.5f, 0, 0}, 1.1f, LayerMask::ALL_LAYERS, {box, ball}},
        {"ground surface", {0.2f, -1.5f, 0.2f}, 0.6f, LayerMask::ALL_LAYERS, {ground}},
        {"beside the ground", {1.0f, -1.5f, 0}, 0.6f, LayerMask::ALL_LAYERS, {}},
        {"box and ground", {0, -1.25f, 0}, 0.8f, LayerMask::ALL_LAYERS, {box, ground}},
        {"ground masked out", {0, -1.25f, 0}, 0.8f, LayerMask::Mask(0), {box}},
        {"ground only", {0, -1.25f, 0}, 0.8f, LayerMask::Mask(9), {ground}},
        {"negative radius", {0, 0, 0}, -1.0f, LayerMask::ALL_LAYERS, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, c.mask), c.found);
        // CheckSphere has to agree with OverlapSphere for the same arguments, including the
        // negative radius.
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask), !c.found.empty());
    }
}

TEST_F(PhysicsTest, ColliderFindsItsBodyAndMovesWithIt) {
    auto body = MakeObject("body", {0, 0, 0})->AddComponent<Rigidbody>();
    // The collider is on a child, so the body has to be looked up through the parents.
    auto child = SceneObject::Create("part", body->GameObject());
    auto box = child->AddComponent<BoxCollider>();
    EXPECT_EQ(box->AttachedRigidbody(), body);
    // The move takes effect at once: the child's position and the ray below see it without a step.
    body->MovePosition({5, 0, 0});
    body->MoveRotation(Math::Euler({0, 90, 0}));
    ExpectNear(child->Position(), {5, 0, 0});
    EXPECT_TRUE(Physics::Raycast(AlongZ(5, 0)));
    // A quarter turn about y carries +z to +x.
    ExpectNear(body->Rotation() * Vector3(0, 0, 1), {1, 0, 0}, 1e-5f);
}

TEST(LayerMaskNames, BuiltInLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(20), "");
    // Default is bit 0 and UI bit 5, which gives 1 + 32 = 33. An unknown name adds no bit instead
    // of spoiling the mask.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nowhere"}), 0b100001);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::ALL_LAYERS, 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::DEFAULT_RAYCAST_LAYERS, 2));
    // An int mask has bits 0 to 31, so a layer of 32 gives an empty mask rather than an undefined
    // shift.
    EXPECT_EQ(LayerMask::Mask(32), 0);
}
