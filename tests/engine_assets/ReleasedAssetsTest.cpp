#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/AssetReferences.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"

namespace assets_test {
namespace {

// Prefabs A and B, each with a Mover holding its own mesh; C holds A's mesh too.
class ReleasedAssetsTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        for (const char* name : {"A", "B"}) {
            folder.Write(std::string("Meshes/") + name + ".mesh.json",
                         R"({"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "subMeshes": [[0, 1, 2]]})");
            folder.Write(std::string(name) + ".prefab.json",
                         std::string(R"({"root": {"components": [{"type": "Mover", "fields": )") +
                             R"({"mesh": {"asset": "Meshes/)" + name + R"("}}}]}})");
        }
        folder.Write(
            "C.prefab.json",
            R"({"root": {"components": [{"type": "Mover", "fields": {"mesh": {"asset": "Meshes/A"}}}]}})");
        Resources::SetRoot(folder.Path());
    }
    void TearDown() override {
        Resources::SetReleasedCacheBytes(0);
        AssetTest::TearDown();
    }

    static size_t BytesOf(const std::string& prefabPath) {
        auto prefab = Resources::Load<Prefab>(prefabPath);
        return EstimatedBytes(*prefab) +
               EstimatedBytes(*prefab->Root().GetComponent<Mover>()->mesh);
    }

    TempFolder folder{"released"};
};

TEST_F(ReleasedAssetsTest, WithoutRoomUnloadingFreesAtOnce) {
    std::weak_ptr<Mesh> mesh = Resources::Load<Prefab>("A")->Root().GetComponent<Mover>()->mesh;
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    EXPECT_TRUE(mesh.expired());
    EXPECT_EQ(Resources::ReleasedCount(), 0u);
}

TEST_F(ReleasedAssetsTest, DroppedAssetsAreTakenBackWithWhatTheyHold) {
    Resources::SetReleasedCacheBytes(1 << 20);
    auto prefab = Resources::Load<Prefab>("A");
    ASSERT_TRUE(prefab) << Errors();
    const Prefab* first = prefab.get();
    const Mesh* mesh = prefab->Root().GetComponent<Mover>()->mesh.get();
    prefab.reset();

    // To the callers the assets are gone: not loaded, not found among the loaded ones.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_TRUE(Resources::FindLoaded<Prefab>().empty());
    EXPECT_EQ(Resources::ReleasedCount(), 2u);
    EXPECT_GT(Resources::ReleasedBytes(), 0u);

    // The file is not read again, and the mesh comes back with its prefab.
    std::filesystem::remove(folder.Path() / "A.prefab.json");
    prefab = Resources::Load<Prefab>("A");
    ASSERT_TRUE(prefab) << Errors();
    EXPECT_EQ(prefab.get(), first);
    EXPECT_EQ(Resources::CachedCount(), 2u);
    EXPECT_EQ(Resources::ReleasedCount(), 0u);
    EXPECT_EQ(Resources::ReleasedBytes(), 0u);
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/A").get(), mesh);
}

TEST_F(ReleasedAssetsTest, AnAssetHeldOutsideStaysLoaded) {
    Resources::SetReleasedCacheBytes(1 << 20);
    auto mesh = Resources::Load<Prefab>("A")->Root().GetComponent<Mover>()->mesh;
    // Only the prefab goes aside; the mesh, still in use, stays loaded.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::ReleasedCount(), 1u);
    EXPECT_EQ(Resources::FindLoaded<Mesh>().size(), 1u);
    // A mesh held only by a kept-aside prefab is unused: it goes aside too.
    mesh.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::ReleasedCount(), 2u);
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ReleasedAssetsTest, AMeshSharedWithALoadedPrefabStaysLoaded) {
    Resources::SetReleasedCacheBytes(1 << 20);
    auto c = Resources::Load<Prefab>("C");
    Resources::Load<Prefab>("A");
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/A"), c->Root().GetComponent<Mover>()->mesh);
    EXPECT_EQ(Resources::ReleasedCount(), 1u);
}

TEST_F(ReleasedAssetsTest, TheOldestGoFirstBeyondTheRoom) {
    const size_t bytesA = BytesOf("A");
    const size_t bytesB = BytesOf("B");
    Resources::ClearCache();
    Resources::SetReleasedCacheBytes(std::max(bytesA, bytesB) + 1);

    std::weak_ptr<Prefab> a = Resources::Load<Prefab>("A");
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    std::weak_ptr<Prefab> b = Resources::Load<Prefab>("B");
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    // A went first to make room for B.
    EXPECT_TRUE(a.expired());
    EXPECT_FALSE(b.expired());
    EXPECT_LE(Resources::ReleasedBytes(), Resources::ReleasedCacheBytes());

    // Less room lets go of the rest; an asset larger than the room is never kept.
    Resources::SetReleasedCacheBytes(1);
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(Resources::ReleasedCount(), 0u);
    std::weak_ptr<Prefab> again = Resources::Load<Prefab>("B");
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(again.expired());
}

TEST_F(ReleasedAssetsTest, DroppingAPathReadsItsFilesAgain) {
    Resources::SetReleasedCacheBytes(1 << 20);
    std::weak_ptr<Prefab> a = Resources::Load<Prefab>("A");
    std::weak_ptr<Prefab> b = Resources::Load<Prefab>("B");
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(Resources::DropReleased("A"));
    EXPECT_FALSE(Resources::DropReleased("A"));
    // The prefab and the mesh it held are gone; B is still kept.
    EXPECT_TRUE(a.expired());
    EXPECT_EQ(Resources::ReleasedCount(), 2u);
    EXPECT_FALSE(b.expired());
    // ClearCache lets go of everything.
    Resources::ClearCache();
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(Resources::ReleasedCount(), 0u);
}

TEST_F(ReleasedAssetsTest, ReferencesOfEveryKindAreFollowed) {
    Resources::SetRoot(FIXTURES);
    auto sprite = Resources::Load<Sprite>("UI/coin");
    ASSERT_TRUE(sprite) << Errors();
    std::vector<const Asset*> seen;
    ForEachAssetReference(*sprite, [&](const auto& asset) { seen.push_back(asset.get()); });
    EXPECT_EQ(seen, std::vector<const Asset*>{sprite->texture.get()});

    Resources::SetReleasedCacheBytes(1 << 20);
    std::weak_ptr<Texture> texture = sprite->texture;
    sprite.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    EXPECT_EQ(Resources::ReleasedCount(), 2u);
    EXPECT_FALSE(texture.expired());
}

}  // namespace
}  // namespace assets_test
