/*
 * Compares the catalogue that the builder wrote with the lists obtained by running the game's own
 * authoring operations on the built authoring asset. The fixture points resource loading at the
 * shared built folder for the length of each test. Path lookups on prefabs depend on hooks that a
 * scope object installs, and the second test shows that they are gone once a command ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BuilderFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "game/board/BaseChunk.h"
#include "game/common/Prefabs.h"
#include "game/levels/Generator.h"
#include "game/levels/GeneratorPrefabsInfo.h"
#include "tools/builder/AssetFiles.h"
#include "tools/builder/Authoring.h"
#include "tools/builder/ResourceScope.h"

namespace content::builder::test {
namespace {

using game::Generator;

// Keeps the order of the prefabs, one handle for each.
std::vector<engine::Handle<game::BaseChunk>> ChunksOf(
    const std::vector<std::shared_ptr<engine::Prefab>>& prefabs) {
    std::vector<engine::Handle<game::BaseChunk>> chunks;
    for (const auto& prefab : prefabs) {
        chunks.push_back(prefab->Root().GetComponent<game::BaseChunk>());
    }
    return chunks;
}

// Takes the list by value because the prefix removal works in place; the caller's paths stay as
// they are.
std::vector<std::string> ResourcePaths(std::vector<std::string> paths) {
    Generator::RemovePrePathFromPaths(paths);
    return paths;
}

class PrefabsInfoTest : public BuiltContentTest {
  protected:
    // googletest runs SetUpTestSuite before it constructs the first fixture object, so the built
    // path is already set here.
    PrefabsInfoTest() : scope(built) {}

    ResourceRootScope scope;
};

// The catalogue's start, end, pregenerated and bonus lists are what the game's authoring
// operations make of the built authoring list.
TEST_F(PrefabsInfoTest, CatalogueListsAreTheAuthoringListsAsPaths) {
    const auto catalogue = engine::Resources::Load<Generator>("Generator");
    const auto info = engine::Resources::Load<game::GeneratorPrefabsInfo>("GeneratorPrefabsInfo");
    ASSERT_TRUE(catalogue && info);
    // The hooks must be in place before the sorting below: without them a prefab's object has no
    // path, as the next test shows.
    PrefabHooksScope hooks;

    EXPECT_EQ(catalogue->startChunks, Generator::SortPathByGroup(ChunksOf(info->StartChunks())));
    EXPECT_EQ(catalogue->endChunks, Generator::SortPathByGroup(ChunksOf(info->EndChunks())));
    // Without this, two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(catalogue->startChunks.empty());
    std::vector<game::PregeneratedChunksPaths> levels;
    for (const auto& level : info->PregeneratedChunksInfo()) {
        levels.push_back({ResourcePaths(level)});
    }
    EXPECT_EQ(catalogue->pregeneratedChunksPaths, levels);
    EXPECT_EQ(catalogue->pregeneratedBonusChunksPaths,
              ResourcePaths(info->PregeneratedBonusChunksInfo()));
    // Test chunks need only occur somewhere in allChunks; their position does not matter.
    for (const auto& path : ResourcePaths(info->TestChunkPaths())) {
        EXPECT_NE(std::find(catalogue->allChunks.begin(), catalogue->allChunks.end(), path),
                  catalogue->allChunks.end())
            << path;
    }
    EXPECT_FALSE(info->isTest);
}

// The tool's hooks last as long as its command: afterwards the game's answers are back.
TEST_F(PrefabsInfoTest, AuthoringCommandPutsTheGameHooksBack) {
    const auto dir = CopyOfBuilt("hooks-back");
    AuthoringRequest request;
    request.contentDir = dir;
    request.chunkPath = "Chunks/a/apple";
    request.command = AuthoringCommand::FillRenderers;
    ASSERT_TRUE(RunAuthoring(request).saved);
    const auto apple = engine::Resources::Load<engine::Prefab>("Chunks/a/apple");
    ASSERT_TRUE(apple);
    EXPECT_EQ(game::Prefabs::PathByGameObject(apple->Root()), std::nullopt);
    {
        // Shows that the same object does have a path while hooks are installed, so the empty
        // answers around this block come from missing hooks and not from an unknown object.
        PrefabHooksScope hooks;
        EXPECT_EQ(game::Prefabs::PathByGameObject(apple->Root()),
                  "Assets/Resources/Chunks/a/apple.prefab.json");
    }
    EXPECT_EQ(game::Prefabs::PathByGameObject(apple->Root()), std::nullopt);
}

}  // namespace
}  // namespace content::builder::test
