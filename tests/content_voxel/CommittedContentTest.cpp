/*
 * Loads the voxel sources committed with the project and checks that they make a complete set and
 * that each one builds. The sources are parsed once and shared, and SetUp hands every case a
 * pointer to them. One case counts levels per group, and the other turns each source into a chunk
 * model and measures it.
 */
#include <gtest/gtest.h>

#include <map>

#include "SourcePaths.h"
#include "tools/content/Catalogue.h"
#include "tools/content/ChunkModel.h"
#include "tools/content/ContentError.h"

namespace content {
namespace {

// Loaded once for all cases; a bad file fails every case with its file:line.
const std::vector<VoxelSource>& Committed() {
    // If loading throws, the static stays uninitialised and the next case tries again, so each
    // case reports the same error.
    static const std::vector<VoxelSource> sources =
        LoadVoxelSources(PW_SOURCE_CONTENT_DIR "/sources");
    return sources;
}

class CommittedContentTest : public testing::Test {
  protected:
    void SetUp() override {
        try {
            sources = &Committed();
        } catch (const ContentError& error) {
            // A fatal failure in SetUp keeps the test body from running, so bodies may use the
            // pointer without a null check.
            FAIL() << error.what();
        }
    }
    const std::vector<VoxelSource>* sources = nullptr;
};

TEST_F(CommittedContentTest, CatalogueIsComplete) {
    for (const auto& problem : CatalogueProblems(*sources)) {
        ADD_FAILURE() << problem;
    }
    std::map<ChunkGroup, int> ordinary;
    int bonus = 0;
    for (const auto& source : *sources) {
        if (source.role == SourceRole::Level) {
            if (source.type == ChunkType::Bonus) {
                ++bonus;
            } else {
                ++ordinary[*source.group];
            }
        }
    }
    for (int g = 0; g <= static_cast<int>(ChunkGroup::E); ++g) {
        // Indexing the map adds a zero for a group without levels, so an empty group fails here
        // instead of being passed over.
        EXPECT_GE(ordinary[static_cast<ChunkGroup>(g)], 6) << "group " << g;
    }
    EXPECT_GE(bonus, 5);
}

TEST_F(CommittedContentTest, EverySourceBuildsIntoAPlayableChunk) {
    for (const auto& source : *sources) {
        SCOPED_TRACE(source.file);
        ChunkModel model;
        try {
            model = BuildChunk(source);
        } catch (const ContentError& error) {
            ADD_FAILURE() << error.what();
            // One source that does not build must not hide problems in those after it.
            continue;
        }
        EXPECT_FALSE(model.fullObject.Empty());
        if (source.role != SourceRole::Level) {
            continue;
        }
        int voxels = 0;
        for (const auto& column : model.parts) {
            for (const auto& part : column) {
                EXPECT_GT(part.voxelCount, 0);
                voxels += part.voxelCount;
            }
        }
        // The parts together must hold as many voxels as the source, so a cut that drops or
        // doubles some shows up.
        EXPECT_EQ(voxels, source.voxels.FilledCount());
        EXPECT_FALSE(IsSolved(model.start));
        // A proper toy: 8 to 20 voxels across, some depth.
        const Bounds bounds = BoundsOf(model.fullObject);
        // Dividing by the voxel size turns lengths into voxel counts: 0.8 at a size of 0.1 gives
        // 8. The small tolerances below absorb float rounding.
        const engine::Vector3 size = bounds.Size() / model.voxelSize;
        EXPECT_GE(std::max(size.x, size.y), 8.0f - 1e-3f);
        EXPECT_LE(std::max(size.x, size.y), 20.0f + 1e-3f);
        EXPECT_GE(size.z, 3.0f - 1e-3f);
        EXPECT_LE(size.z, 8.0f + 1e-3f);
    }
}

}  // namespace
}  // namespace content
