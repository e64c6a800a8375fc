/*
 * Checks the authoring side of the level catalogue: turning chunks into the paths of their asset
 * files, either grouped by Generator::SortPathByGroup or listed by GeneratorPrefabsInfo. The file
 * name of an object comes from a hook that the fixture installs in Prefabs; without the hook the
 * paths come out empty. The hooks are shared state outside the fixture, so it keeps the earlier
 * ones and puts them back at the end. Chunks are written to the content folder first and then
 * loaded as prefabs, which gives their roots the names that the hook relies on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "game/common/Prefabs.h"
#include "game/levels/Generator.h"
#include "game/levels/GeneratorPrefabsInfo.h"
#include "game/levels/LevelComponents.h"

namespace game::test {
namespace {

// The content tool's answer, played by the test: an object's asset file is named after its
// root, which the test chunk loader names after the resource path.
std::optional<std::string> FileNamedAfterRoot(const engine::SceneObject& object) {
    // The climb to the root lets any object inside a prefab give the file of the whole prefab.
    const engine::SceneObject* root = &object;
    while (root->ParentPtr()) {
        root = root->ParentPtr();
    }
    if (root->Name() == "Chunk") {
        return std::nullopt;  // made in code, not loaded
    }
    return "Assets/Resources/" + root->Name() + ".prefab.json";
}

// The loaders and the level components are registered before a test loads anything, since loading
// a chunk file needs both.
class CatalogueAuthoringTest : public LevelsTest {
  protected:
    CatalogueAuthoringTest() {
        engine::RegisterEngineAssetLoaders();
        RegisterLevelComponents(engine::ComponentRegistry::Default());
        PrefabAuthoringHooks hooks;
        hooks.pathByGameObject = FileNamedAfterRoot;
        previous = Prefabs::SetAuthoringHooks(std::move(hooks));
    }
    ~CatalogueAuthoringTest() override { Prefabs::SetAuthoringHooks(std::move(previous)); }

    // The file has to exist before the load. For "Chunks/a/apple" the root gets that name, and the
    // hook answers "Assets/Resources/Chunks/a/apple.prefab.json".
    std::shared_ptr<engine::Prefab> LoadChunk(const std::string& path, ChunkGroup group) {
        WriteChunk(path, group);
        return engine::Resources::Load<engine::Prefab>(path);
    }
    static engine::Handle<BaseChunk> ChunkOf(const std::shared_ptr<engine::Prefab>& prefab) {
        return prefab->Root().GetComponent<BaseChunk>();
    }

    // The hooks found at construction, held only so that the destructor can restore them.
    PrefabAuthoringHooks previous;
};

TEST_F(CatalogueAuthoringTest, SortPathByGroupKeepsTheOrderInWhichGroupsAndChunksCome) {
    const auto b1 = LoadChunk("Chunks/b/car", ChunkGroup::B);
    const auto a1 = LoadChunk("Chunks/a/apple", ChunkGroup::A);
    const auto b2 = LoadChunk("Chunks/b/cat", ChunkGroup::B);
    const auto c1 = LoadChunk("Chunks/c/ship", ChunkGroup::C);
    const auto records =
        Generator::SortPathByGroup({ChunkOf(b1), ChunkOf(a1), ChunkOf(b2), ChunkOf(c1)});
    // Groups stand in the order of their first chunk, so B comes before A. "Chunks/b/cat" joins
    // the existing B record although an A chunk came in between. The paths carry neither the
    // resource folder nor the file ending.
    const std::vector<ChunkPathsByGroup> want = {
        {ChunkGroup::B, {"Chunks/b/car", "Chunks/b/cat"}},
        {ChunkGroup::A, {"Chunks/a/apple"}},
        {ChunkGroup::C, {"Chunks/c/ship"}},
    };
    EXPECT_EQ(records, want);
    EXPECT_TRUE(Generator::SortPathByGroup({}).empty());
}

TEST_F(CatalogueAuthoringTest, SortPathByGroupWithoutAssetFilesOrChunks) {
    // A chunk that comes from no asset keeps its place with an empty path.
    auto made = engine::SceneObject::Create("Chunk")->AddComponent<BaseChunk>();
    // The root is named "Chunk", for which the hook returns nothing; the chunk is still listed,
    // under its own group.
    made->chunkGroup = ChunkGroup::D;
    EXPECT_EQ(Generator::SortPathByGroup({made}),
              (std::vector<ChunkPathsByGroup>{{ChunkGroup::D, {""}}}));
    // A missing chunk is an error, unlike a chunk without a file, which gives an empty path.
    EXPECT_THROW(Generator::SortPathByGroup({nullptr}), engine::MissingObjectError);

    // In the game no chunk has an asset file.
    const auto apple = LoadChunk("Chunks/a/apple", ChunkGroup::A);
    // Empty hooks take the file name away from a chunk that was loaded from a file, so the path
    // depends on the hook and not on the prefab. The destructor restores the earlier hooks
    // regardless.
    Prefabs::SetAuthoringHooks({});
    EXPECT_EQ(Generator::SortPathByGroup({ChunkOf(apple)}),
              (std::vector<ChunkPathsByGroup>{{ChunkGroup::A, {""}}}));
}

TEST_F(CatalogueAuthoringTest, PrefabsInfoLoadsItsChunkAssetsAndNamesTheirFiles) {
    for (const auto& [path, group] :
         {std::pair{"Chunks/a/apple", ChunkGroup::A}, std::pair{"Chunks/a/barn", ChunkGroup::A},
          std::pair{"Chunks/b/car", ChunkGroup::B}, std::pair{"Chunks/bonus/gem", ChunkGroup::A}}) {
        // The chunk files come first because the asset written next refers to them by path.
        WriteChunk(path, group);
    }
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before it is loaded.
    std::ofstream(contentRoot / "Info.asset.json")
        << R"({"type": "GeneratorPrefabsInfo", "fields": {
        "isTest": true,
        "testChunks": [{"asset": "Chunks/b/car"}],
        "pregeneratedChunks": [{"chunks": [{"asset": "Chunks/a/apple"}, {"asset": "Chunks/a/barn"}]},
                               {"chunks": [{"asset": "Chunks/b/car"}]}],
        "startChunks": [{"asset": "Chunks/a/barn"}],
        "endChunks": [],
        "pregeneratedBonusChunks": [{"asset": "Chunks/bonus/gem"}],
        "insertedLevelNumber": 4}})";
    const auto info = engine::Resources::Load<GeneratorPrefabsInfo>("Info");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isTest);
    EXPECT_EQ(info->insertedLevelNumber, 4);
    ASSERT_EQ(info->StartChunks().size(), 1u);
    // Loading the path again must give the same prefab that the list holds.
    EXPECT_EQ(info->StartChunks()[0], engine::Resources::Load<engine::Prefab>("Chunks/a/barn"));
    EXPECT_TRUE(info->EndChunks().empty());

    EXPECT_EQ(info->TestChunkPaths(),
              std::vector<std::string>{"Assets/Resources/Chunks/b/car.prefab.json"});
    EXPECT_EQ(info->PregeneratedBonusChunksInfo(),
              std::vector<std::string>{"Assets/Resources/Chunks/bonus/gem.prefab.json"});
    // The nesting is kept: one inner list for each level, in the order of the asset.
    const std::vector<std::vector<std::string>> levels = {
        {"Assets/Resources/Chunks/a/apple.prefab.json",
         "Assets/Resources/Chunks/a/barn.prefab.json"},
        {"Assets/Resources/Chunks/b/car.prefab.json"}};
    EXPECT_EQ(info->PregeneratedChunksInfo(), levels);

    // A missing entry makes the whole query throw; it is neither skipped nor turned into an empty
    // path.
    info->pregeneratedBonusChunks.push_back(nullptr);
    EXPECT_THROW(info->PregeneratedBonusChunksInfo(), engine::MissingObjectError);
}

}  // namespace
}  // namespace game::test
