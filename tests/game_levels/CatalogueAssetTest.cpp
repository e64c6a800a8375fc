/*
 * Takes a Generator through a full round trip: it is loaded by name from the fixture folder,
 * spot-checked, saved to a new settings file, loaded from there and compared with the first. The
 * constructor registers the loaders and level components and sets the resource root, all before
 * the first load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "LevelsFixture.h"
#include "engine/assets/AssetFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsFile.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelComponents.h"

namespace game::test {
namespace {

class CatalogueAssetTest : public LevelsTest {
  protected:
    CatalogueAssetTest() {
        engine::RegisterEngineAssetLoaders();
        RegisterLevelComponents(engine::ComponentRegistry::Default());
        // "Catalogue" is looked up below this folder; the copy made by the test is written under
        // contentRoot instead.
        engine::Resources::SetRoot(std::filesystem::path(PW_LEVEL_FIXTURES));
    }
};

// Comparing field by field makes a failure name the field that was lost. A field added to
// Generator must be added here too, or its loss in writing or reading goes unnoticed.
void ExpectSameFields(const Generator& a, const Generator& b) {
    EXPECT_EQ(a.pregeneratedChunksPaths, b.pregeneratedChunksPaths);
    EXPECT_EQ(a.pregeneratedBonusChunksPaths, b.pregeneratedBonusChunksPaths);
    EXPECT_EQ(a.startChunks, b.startChunks);
    EXPECT_EQ(a.endChunks, b.endChunks);
    EXPECT_EQ(a.allChunks, b.allChunks);
    EXPECT_EQ(a.bonusChunkPaths, b.bonusChunkPaths);
    EXPECT_EQ(a.chunkPathsByGroups, b.chunkPathsByGroups);
    EXPECT_EQ(a.chunkGroupsSequence, b.chunkGroupsSequence);
    EXPECT_EQ(a.levelsCountForGroup, b.levelsCountForGroup);
    EXPECT_EQ(a.levelsCountForNotRepeatChunks, b.levelsCountForNotRepeatChunks);
    EXPECT_EQ(a.chunksCountInfo.minChunksCount, b.chunksCountInfo.minChunksCount);
    EXPECT_EQ(a.chunksCountInfo.maxChunksCount, b.chunksCountInfo.maxChunksCount);
    EXPECT_EQ(a.chunksCountInfo.isRandomChunksCount, b.chunksCountInfo.isRandomChunksCount);
    EXPECT_EQ(a.chunksCountInfo.countCurve, b.chunksCountInfo.countCurve);
    EXPECT_EQ(a.chunksCountInfo.maxLevelNumber, b.chunksCountInfo.maxLevelNumber);
    EXPECT_EQ(a.isBonusLevelAvailable, b.isBonusLevelAvailable);
    EXPECT_EQ(a.levelsCountForBonus, b.levelsCountForBonus);
    EXPECT_EQ(a.testStringsForPregenerated, b.testStringsForPregenerated);
}

TEST_F(CatalogueAssetTest, LoadsFromItsSettingsFileAndWritesTheSame) {
    const auto catalogue = engine::Resources::Load<Generator>("Catalogue");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->chunkGroupsSequence,
              (std::vector<ChunkGroup>{ChunkGroup::A, ChunkGroup::B, ChunkGroup::A}));
    // The size is asserted first because the next line indexes record 1 without a bounds check.
    ASSERT_EQ(catalogue->chunkPathsByGroups.size(), 2u);
    EXPECT_EQ(catalogue->chunkPathsByGroups[1].chunkGroup, ChunkGroup::B);
    EXPECT_EQ(catalogue->pregeneratedChunksPaths.at(0).paths.at(1), "Chunks/a/barn");
    EXPECT_EQ(catalogue->chunksCountInfo.CountByLevelNumber(1, 11), 2);

    const std::filesystem::path copy = contentRoot / "Copy.asset.json";
    ASSERT_TRUE(engine::SaveSettingsAsset(*catalogue, copy));
    // The copy is read by its path, not through Resources, so the result comes from the file just
    // written. The cast gives null if the load failed or the file produced another type, and the
    // assertion below stops before the pointer is used.
    const auto again =
        std::dynamic_pointer_cast<Generator>(engine::LoadSettingsFile({"Copy", copy}));
    ASSERT_TRUE(again);
    ExpectSameFields(*catalogue, *again);
}

}  // namespace
}  // namespace game::test
