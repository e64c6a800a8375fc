/*
 * Checks prefabs from file to live copy: loading, saving and loading again, instantiating, and the
 * refusals on saving. The main concern is references between objects and components, which have to
 * point at the counterparts inside the new tree and not back into the source. For that,
 * ExpectSameTree walks two trees in step with Pair, records which object matches which, and
 * compares each reference through Mapped. Meshes and settings assets take part because a saved
 * asset refers to another by its resource path.
 */
#include <gtest/gtest.h>

#include <map>

#include "AssetTestSupport.h"
#include "engine/assets/MeshFile.h"
#include "engine/assets/PrefabFile.h"
#include "engine/assets/SettingsFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"

namespace assets_test {
namespace {

using PrefabTest = AssetTest;

// Gives the object a new T and returns it for setting fields. The object owns it; the unchecked
// cast relies on AddComponentInstance returning the instance just passed in.
template <class T>
T& Add(SceneObject& object) {
    return static_cast<T&>(object.AddComponentInstance(std::make_unique<T>()));
}

SceneObject& AddChild(SceneObject& parent, const std::string& name) {
    auto child = std::make_unique<SceneObject>(name);
    // The reference is taken before the move, since child is empty afterwards; the object itself
    // stays where it is and now belongs to the parent.
    SceneObject& raw = *child;
    parent.AdoptDetachedChild(std::move(child));
    return raw;
}

// Pairs every object and component of two trees of the same shape, depth first.
void Pair(const SceneObject& a, const SceneObject& b, std::map<const Object*, const Object*>& map) {
    // A mismatch ends this call before the loops index into the shorter side.
    ASSERT_EQ(a.ComponentCount(), b.ComponentCount()) << a.Name();
    ASSERT_EQ(a.ChildCount(), b.ChildCount()) << a.Name();
    map[&a] = &b;
    for (size_t i = 0; i < a.ComponentCount(); ++i) {
        map[&a.ComponentAt(i)] = &b.ComponentAt(i);
    }
    for (size_t i = 0; i < a.ChildCount(); ++i) {
        Pair(a.Child(i), b.Child(i), map);
    }
}

// Says what the copy should hold for a reference in the original: the counterpart if the target is
// in the tree, the target itself if it lies outside, null for null. A target of C in the first
// tree thus becomes the C of the second.
const Object* Mapped(const std::map<const Object*, const Object*>& map, const Object* object) {
    if (!object) {
        return nullptr;
    }
    auto it = map.find(object);
    return it == map.end() ? object : it->second;
}

// b is a faithful copy of a: same objects, fields, and references to the counterparts.
void ExpectSameTree(const SceneObject& a, const SceneObject& b) {
    std::map<const Object*, const Object*> map;
    Pair(a, b, map);
    for (const auto& [from, to] : map) {
        // The map mixes objects and components, so the kind is asked of the first side only; Pair
        // matched like with like.
        if (auto* objectA = dynamic_cast<const SceneObject*>(from)) {
            auto* objectB = static_cast<const SceneObject*>(to);
            EXPECT_EQ(objectA->Name(), objectB->Name());
            EXPECT_EQ(objectA->ActiveSelf(), objectB->ActiveSelf());
            EXPECT_EQ(objectA->Layer(), objectB->Layer());
            EXPECT_EQ(objectA->LocalPosition(), objectB->LocalPosition());
            EXPECT_EQ(objectA->LocalRotation(), objectB->LocalRotation());
            EXPECT_EQ(objectA->LocalScale(), objectB->LocalScale());
            continue;
        }
        auto* componentA = static_cast<const Component*>(from);
        auto* componentB = static_cast<const Component*>(to);
        EXPECT_EQ(componentA->TypeName(), componentB->TypeName());
        EXPECT_EQ(componentA->Enabled(), componentB->Enabled());
        // Only a Mover's fields are compared; a Marker is checked by type name and enabled state
        // alone.
        auto* moverA = dynamic_cast<const Mover*>(componentA);
        if (!moverA) {
            continue;
        }
        auto* moverB = static_cast<const Mover*>(componentB);
        EXPECT_EQ(moverA->speed, moverB->speed);
        EXPECT_EQ(moverA->count, moverB->count);
        EXPECT_EQ(moverA->label, moverB->label);
        EXPECT_EQ(moverA->offset, moverB->offset);
        EXPECT_EQ(moverA->tint, moverB->tint);
        EXPECT_EQ(moverA->timing.duration, moverB->timing.duration);
        // The same pointer, not an equal mesh: an asset is shared and not copied.
        EXPECT_EQ(moverA->mesh, moverB->mesh);
        EXPECT_EQ(Mapped(map, moverA->target.Get()), moverB->target.Get());
        EXPECT_EQ(Mapped(map, moverA->partner.Get()), moverB->partner.Get());
        ASSERT_EQ(moverA->waypoints.size(), moverB->waypoints.size());
        for (size_t i = 0; i < moverA->waypoints.size(); ++i) {
            EXPECT_EQ(Mapped(map, moverA->waypoints[i].Get()), moverB->waypoints[i].Get()) << i;
        }
    }
}

TEST_F(PrefabTest, LoadsObjectsComponentsAndReferences) {
    auto prefab = Resources::Load<Prefab>("Prefabs/house");
    ASSERT_TRUE(prefab) << Errors();
    EXPECT_TRUE(warnings.empty());
    const SceneObject& root = prefab->Root();
    EXPECT_EQ(root.Name(), "House");
    EXPECT_EQ(root.Layer(), 3);
    EXPECT_EQ(root.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(Math::Approximately(root.LocalEulerAngles(), Vector3(0, 90, 0)));
    EXPECT_EQ(root.LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(root.ChildCount(), 2u);
    const SceneObject& door = root.Child(0);
    const SceneObject& window = root.Child(1);
    EXPECT_FALSE(door.ActiveSelf());

    auto mover = root.GetComponent<Mover>();
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->count, 7);
    EXPECT_EQ(mover->label, "roof");
    EXPECT_EQ(mover->offset, Vector3(1, 0, -1));
    EXPECT_EQ(mover->tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(mover->timing.delay, 0.0f);  // absent: keeps its default
    EXPECT_EQ(mover->timing.duration, 0.75f);
    EXPECT_EQ(mover->target.Get(), &door);
    auto windowMover = window.GetComponent<Mover>();
    EXPECT_EQ(mover->partner, windowMover);
    EXPECT_FALSE(windowMover->Enabled());
    // The window's mover points back at the root's: ids resolve in any order.
    EXPECT_EQ(windowMover->partner, mover);
    ASSERT_EQ(mover->waypoints.size(), 3u);
    EXPECT_EQ(mover->waypoints[0].Get(), &door);
    EXPECT_EQ(mover->waypoints[1].Get(), &root);
    // An empty reference keeps its place, so the list stays three long.
    EXPECT_FALSE(mover->waypoints[2]);
    EXPECT_EQ(window.GetComponent<Marker>()->value, 4);
    // A template is never awoken.
    EXPECT_EQ(Mover::awakeCount, 0);
}

TEST_F(PrefabTest, RoundTripKeepsTreeFieldsAndReferences) {
    TempFolder folder("round-trip");
    // The root moves to the temporary folder, so the mesh has to be there too for Meshes/quad to
    // resolve, both here and when the prefab is loaded.
    std::filesystem::create_directories(folder.Path() / "Meshes");
    std::filesystem::copy_file(FIXTURES / "Meshes/quad.mesh.json",
                               folder.Path() / "Meshes/quad.mesh.json");
    Resources::SetRoot(folder.Path());

    // Chunk holds A and B, and C lies under B. A is inactive and its Mover disabled, so both flags
    // are tested in the off state.
    SceneObject root("Chunk");
    root.SetLayer(5);
    root.SetLocalPosition({1.5f, -2.0f, 0.1f});
    root.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    root.SetLocalScale({1.0f, 2.0f, 1.0f});
    auto& top = Add<Mover>(root);
    SceneObject& a = AddChild(root, "A");
    a.SetActive(false);
    auto& inner = Add<Mover>(a);
    inner.SetEnabled(false);
    SceneObject& b = AddChild(root, "B");
    Add<Marker>(b).value = 9;
    SceneObject& c = AddChild(b, "C");

    // 0.1f has no exact binary form; printed as a double it would read 0.10000000149011612. The
    // writer has to find the short text that still reads back as the same float.
    top.speed = 0.1f;
    top.count = -3;
    top.label = "with \"quotes\" / and slashes";
    top.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    top.timing.duration = 1.25f;
    // These go down two levels, across to another component and back again, to the root itself and
    // to nothing.
    top.target = c.Self();
    top.partner = HandleOf(inner);
    top.waypoints = {a.Self(), nullptr, root.Self(), c.Self()};
    top.mesh = Resources::Load<Mesh>("Meshes/quad");
    ASSERT_TRUE(top.mesh);
    inner.partner = HandleOf(top);

    // The file lies under the resource root, which lets Load find it as Prefabs/chunk. The test
    // makes only the Meshes folder, so the save has to create Prefabs.
    const auto file = folder.Path() / "Prefabs/chunk.prefab.json";
    ASSERT_TRUE(SavePrefab(root, file)) << Errors();
    auto loaded = Resources::Load<Prefab>("Prefabs/chunk");
    ASSERT_TRUE(loaded) << Errors();
    ExpectSameTree(root, loaded->Root());

    // Writing what was read gives the same file; floats are written short.
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("0.1,"), std::string::npos) << text;
    ASSERT_TRUE(SavePrefab(loaded->Root(), folder.Path() / "again.prefab.json"));
    EXPECT_EQ(ReadText(folder.Path() / "again.prefab.json"), text);
}

TEST_F(PrefabTest, InstantiateRemapsReferencesToTheCopy) {
    // Needed before Instantiate: the copy goes into its active scene.
    Engine engine;
    auto prefab = Resources::Load<Prefab>("Prefabs/house");
    ASSERT_TRUE(prefab) << Errors();
    auto copy = Instantiate(prefab->Root());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetScene(), &engine.ActiveScene());

    auto mover = copy->GetComponent<Mover>();
    const SceneObject& door = copy->Child(0);
    EXPECT_EQ(mover->target.Get(), &door);
    EXPECT_EQ(mover->partner, copy->Child(1).GetComponent<Mover>());
    EXPECT_EQ(mover->partner->partner, mover);
    ASSERT_EQ(mover->waypoints.size(), 3u);
    EXPECT_EQ(mover->waypoints[0].Get(), &door);
    EXPECT_EQ(mover->waypoints[1], copy);
    // Assets are shared, the template keeps pointing into itself.
    EXPECT_EQ(mover->mesh, prefab->Root().GetComponent<Mover>()->mesh);
    EXPECT_EQ(prefab->Root().GetComponent<Mover>()->target.Get(), &prefab->Root().Child(0));
    // Both movers of the copy awoke (the disabled one too); the template's did not.
    EXPECT_EQ(Mover::awakeCount, 2);
}

TEST_F(PrefabTest, SaveRefusesWhatCannotBeLoadedBack) {
    TempFolder folder("save-errors");
    // Not part of the tree under root, so a file of that tree has no id for it.
    SceneObject outside("Outside");
    SceneObject root("Root");
    auto& mover = Add<Mover>(root);
    mover.target = outside.Self();
    mover.mesh = std::make_shared<Mesh>();  // made at run time: no resource path
    const auto file = folder.Path() / "bad.prefab.json";
    // Both errors come from one save, so the writer carries on past the first, yet leaves no file
    // behind.
    EXPECT_FALSE(SavePrefab(root, file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(HasError({"bad.prefab.json", "/root/components/0/fields/target", "Outside"}))
        << Errors();
    EXPECT_TRUE(HasError({"/root/components/0/fields/mesh", "no resource path"})) << Errors();

    // The same for settings assets.
    TestSettings settings;
    settings.mesh = mover.mesh;
    EXPECT_FALSE(SaveSettingsAsset(settings, folder.Path() / "s.asset.json"));
    EXPECT_TRUE(HasError({"s.asset.json", "/fields/mesh", "no resource path"})) << Errors();

    // A type the registry does not know could never be loaded again.
    ComponentRegistry::ResetDefault();
    // The reset leaves Marker unknown, which is why this part comes after the save that uses
    // Mover.
    SceneObject plain("Plain");
    Add<Marker>(plain);
    EXPECT_FALSE(SavePrefab(plain, file));
    EXPECT_TRUE(HasError({"/root/components/0/type", "'Marker' is not registered"})) << Errors();
}

TEST_F(PrefabTest, SavedMeshAndSettingsLoadBack) {
    TempFolder folder("save-assets");
    Resources::SetRoot(folder.Path());
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5f}};
    mesh.colors = {Color::White(), Color::Black(), Color(0.1f, 0.2f, 0.3f, 0.4f)};
    mesh.subMeshes = {{0, 1, 2}};
    ASSERT_TRUE(SaveMesh(mesh, folder.Path() / "Meshes/tri.mesh.json"));

    TestSettings settings;
    settings.bounceScale = 1.1f;
    settings.paths = {"x"};
    // Loaded back instead of taken from the local mesh, because only then does it have the
    // resource path that SaveSettingsAsset demands.
    settings.mesh = Resources::Load<Mesh>("Meshes/tri");
    ASSERT_TRUE(settings.mesh) << Errors();
    EXPECT_EQ(settings.mesh->positions, mesh.positions);
    EXPECT_EQ(settings.mesh->colors, mesh.colors);
    EXPECT_EQ(settings.mesh->subMeshes, mesh.subMeshes);
    EXPECT_TRUE(settings.mesh->normals.empty());
    ASSERT_TRUE(SaveSettingsAsset(settings, folder.Path() / "Tuning.asset.json"));

    auto loaded = Resources::Load<TestSettings>("Tuning");
    ASSERT_TRUE(loaded) << Errors();
    EXPECT_EQ(loaded->bounceScale, 1.1f);
    EXPECT_EQ(loaded->paths, settings.paths);
    // One shared mesh: the loaded settings point at the instance loaded above.
    EXPECT_EQ(loaded->mesh, settings.mesh);
}

}  // namespace
}  // namespace assets_test
