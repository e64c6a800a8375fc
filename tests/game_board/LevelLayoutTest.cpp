/*
 * Checks where a level puts its slots and parts when it opens, and what it refuses to open. A slot
 * is the authored position moved by Level::SlotOffset times the gap on that axis, with the gap
 * taken from the level or overridden by the chunk. The board cases pass false to StartLevel and
 * read the results before the show has played. World positions of parts are compared with slots
 * only after the show, because it shrinks the parts' parent.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "BoardFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "game/board/BaseChunk.h"
#include "game/board/LevelInfo.h"

namespace game::test {
namespace {

using LevelLayoutTest = BoardTest;

TEST(SlotOffsetTest, SpreadsSlotsSymmetricallyAroundTheCentre) {
    struct Case {
        int k;
        int n;
        float offset;
    };
    // Offsets count in gaps from the middle: k = 1 of n = 4 gives 1 - 3 / 2.0 = -0.5. Odd counts
    // have a slot in the centre, even counts straddle it.
    const Case cases[] = {{0, 1, 0.0f},  {0, 2, -0.5f}, {1, 2, 0.5f},  {0, 3, -1.0f}, {1, 3, 0.0f},
                          {2, 3, 1.0f},  {0, 4, -1.5f}, {1, 4, -0.5f}, {2, 4, 0.5f},  {3, 4, 1.5f},
                          {0, 5, -2.0f}, {4, 5, 2.0f},  {2, 6, -0.5f}, {5, 6, 2.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Level::SlotOffset(c.k, c.n), c.offset) << c.k << " of " << c.n;
        // Dividing by 2.0f keeps the halves; integer division would turn 3 / 2 into 1 and push
        // boards with an even count off centre.
        EXPECT_FLOAT_EQ(Level::SlotOffset(c.k, c.n), c.k - (c.n - 1) / 2.0f);
    }
}

// Board position minus authored position of every slot, for boards built solved.
TEST_F(LevelLayoutTest, GapsAreAddedToTheAssembledPositions) {
    struct Case {
        int columns;
        int rows;
        std::vector<float> columnShift;
        std::vector<float> rowShift;
    };
    // The shift is the slot offset times a gap of 0.3: four columns have the offsets -1.5, -0.5,
    // 0.5 and 1.5, hence -0.45, -0.15, 0.15 and 0.45. A single part has the offset 0 and stays
    // where it was authored.
    const Case cases[] = {
        {3, 3, {-0.3f, 0.0f, 0.3f}, {-0.3f, 0.0f, 0.3f}},
        {4, 2, {-0.45f, -0.15f, 0.15f, 0.45f}, {-0.15f, 0.15f}},
        {1, 1, {0.0f}, {0.0f}},
    };
    for (const Case& c : cases) {
        const BuiltChunk built = BuildChunk({.columns = c.columns, .rows = c.rows});
        // Filled before StartLevel, because the level moves the parts off their authored
        // positions.
        std::vector<std::vector<engine::Vector3>> authored(static_cast<size_t>(c.columns));
        for (int i = 0; i < c.columns; ++i) {
            for (int j = 0; j < c.rows; ++j) {
                authored[i].push_back(built.Home(i, j));
            }
        }
        const auto level = StartLevel(built, false);
        const auto& starts = level->ObjectPartsStartPositions();
        const auto& defaults = level->DefaultPartsPositions();
        ASSERT_EQ(starts.size(), static_cast<size_t>(c.columns));
        for (int i = 0; i < c.columns; ++i) {
            ASSERT_EQ(starts[i].size(), static_cast<size_t>(c.rows));
            for (int j = 0; j < c.rows; ++j) {
                // Authored positions must come through unchanged and are compared exactly; the
                // shifts in x and y are results of float arithmetic and get a tolerance.
                EXPECT_EQ(defaults[i][j], authored[i][j]);
                const engine::Vector3 shift = starts[i][j] - defaults[i][j];
                EXPECT_NEAR(shift.x, c.columnShift[i], 1e-5f) << c.columns << "x" << c.rows;
                EXPECT_NEAR(shift.y, c.rowShift[j], 1e-5f) << c.columns << "x" << c.rows;
                EXPECT_EQ(shift.z, 0.0f);
            }
        }
        engine::DestroyImmediate(level->GameObject());
    }
}

TEST_F(LevelLayoutTest, ChunkGapsOverrideTheLevelsGaps) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    // Set before the level starts, since the slots are laid out while it opens. Slot (1, 1) of a 2
    // x 2 board has the offset 0.5 on both axes, so the shifts are 0.5 * 0.5 = 0.25 and 0.5 * 0.1
    // = 0.05.
    built.chunk->chunkInfo.isOverrideDistanceBetweenParts = true;
    built.chunk->chunkInfo.distanceBetweenParts = {0.5f, 0.1f};
    const auto level = StartLevel(built, false);
    const engine::Vector3 shift =
        level->ObjectPartsStartPositions()[1][1] - level->DefaultPartsPositions()[1][1];
    EXPECT_NEAR(shift.x, 0.25f, 1e-6f);
    EXPECT_NEAR(shift.y, 0.05f, 1e-6f);
}

TEST_F(LevelLayoutTest, PartsStartOnTheSlotsOfTheStartingArrangement) {
    // The outer index is the column, the inner one the row, and the entry is the home of the part
    // standing there: slot (0, 0) holds the part whose home is (1, 1).
    const Arrangement start = {{{1, 1}, {0, 0}}, {{1, 0}, {0, 1}}};
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = start});
    const auto level = StartLevel(built, false);
    EXPECT_EQ(CurrentHomes(*level, built), start);
    EXPECT_EQ(level->CurrentLevelState(), Level::LevelState::Show);
    // The show scales the parts' parent up from nearly nothing, so the parts stand on their slots
    // only once it has finished.
    Run(level->showObjectAnimationInfo.duration + FRAME);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            EXPECT_TRUE(
                engine::Math::Approximately(level->CurrentObjectParts()[i][j]->Owner().Position(),
                                            level->ObjectPartsStartPositions()[i][j]));
            // ObjectParts is indexed by home, whatever the arrangement, while CurrentObjectParts
            // is indexed by slot.
            EXPECT_EQ(level->ObjectParts()[i][j], built.Part(i, j));
        }
    }
    EXPECT_EQ(level->CurrentChunk(), built.chunk);
}

TEST_F(LevelLayoutTest, BackgroundIsAnnouncedWithTheFirstChunksPictureAndDecorations) {
    const BuiltChunk built = BuildChunk({.columns = 1, .rows = 2, .start = {{{0, 1}, {0, 0}}}});
    built.chunk->chunkInfo.backgroundSprite = std::make_shared<engine::Sprite>();
    built.chunk->chunkInfo.backgroundObjects = {
        std::make_shared<engine::Prefab>(std::make_unique<engine::SceneObject>("Deco"))};
    int calls = 0;
    // Subscribed before the level starts, because the event is raised while it opens and the count
    // is read right after.
    engine::Subscription<const BackgroundSprite&, const BackgroundObjectList&> sub(
        Level::OnBackgroundChanged,
        [&](const BackgroundSprite& sprite, const BackgroundObjectList& objects) {
            ++calls;
            EXPECT_EQ(sprite, built.chunk->chunkInfo.backgroundSprite);
            EXPECT_EQ(objects, built.chunk->chunkInfo.backgroundObjects);
        });
    StartLevel(built, false);
    EXPECT_EQ(calls, 1);
}

TEST_F(LevelLayoutTest, InitializeRefusesWhatIsNotAPuzzleLevelInfo) {
    const BuiltChunk built = BuildChunk({.columns = 1, .rows = 1});
    // Here the info has the wrong type, although its chunk is a proper puzzle chunk.
    BaseLevelInfo plain;
    plain.chunks = std::make_shared<ChunkList>(ChunkList{built.chunk});
    EXPECT_THROW(MakeLevel()->Initialize(plain), engine::MissingObjectError);

    LevelInfo notAPuzzleChunk;
    notAPuzzleChunk.chunks = std::make_shared<ChunkList>(
        ChunkList{engine::SceneObject::Create("Scenery")->AddComponent<BaseChunk>()});
    EXPECT_THROW(MakeLevel()->Initialize(notAPuzzleChunk), engine::MissingObjectError);

    // An empty list and a list that was not set fail differently: out_of_range for the first,
    // MissingObjectError for the second.
    LevelInfo empty;
    empty.chunks = std::make_shared<ChunkList>();
    EXPECT_THROW(MakeLevel()->Initialize(empty), std::out_of_range);

    LevelInfo none;
    EXPECT_THROW(MakeLevel()->Initialize(none), engine::MissingObjectError);
}

}  // namespace
}  // namespace game::test
