/*
 * Drives a level through start, new chunk, continue and end, and checks which events it raises and
 * with what values. TestLevel opens the protected steps to the tests, and the fixture's listeners
 * count the starts and record the ends. The fixture initializes the level with a list of three
 * chunks that stays shared between the level and the info. A separate test checks which kind of
 * info is made for which kind of level.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/board/BaseChunk.h"
#include "game/board/BaseLevel.h"
#include "game/board/Level.h"
#include "game/board/LevelInfoByType.h"

namespace game::test {
namespace {

// A level that ends on request, with three chunks.
class TestLevel final : public BaseLevel {
    PW_COMPONENT(TestLevel)
  public:
    // Stays false, so a level here ends through CallEnd alone.
    bool IsLevelEnded() const override { return false; }
    void CallStart() { StartLevel(); }
    void CallEnd(bool success, int coins) { EndLevel(success, coins); }
    void CallNewChunk(engine::Handle<BaseChunk> chunk) { NewChunkCreated(std::move(chunk)); }
};

struct Ended {
    bool isSuccess;
    int coins;
    int completed;
    int needed;
    // Lets a whole vector of recorded ends be compared at once, which checks their number and
    // order as well as their values.
    friend bool operator==(const Ended&, const Ended&) = default;
};

class BaseLevelTest : public ::testing::Test {
  protected:
    BaseLevelTest() {
        for (int i = 0; i < 3; ++i) {
            auto chunk = engine::SceneObject::Create("Chunk")->AddComponent<BaseChunk>();
            // Just the first chunk is a bonus one, so the reported type tells whether chunk 0 is
            // the current one.
            chunk->chunkType = i == 0 ? ChunkType::Bonus : ChunkType::Game;
            chunks.push_back(chunk);
        }
        level = engine::SceneObject::Create("Level")->AddComponent<TestLevel>();
        // This copies the fixture's list. Changes made through the level show in info.chunks but
        // not in chunks.
        info.chunks = std::make_shared<ChunkList>(chunks);
        // The listeners are added before Initialize, so an event raised during it would be counted
        // too.
        level->OnLevelStarted.Add([this] { ++started; });
        level->OnLevelEnded.Add([this](bool s, int c, int done, int needed) {
            ended.push_back({s, c, done, needed});
        });
        level->Initialize(info);
    }

    engine::Engine engine;
    ChunkList chunks;
    BaseLevelInfo info;
    engine::Handle<TestLevel> level;
    int started = 0;
    std::vector<Ended> ended;
};

TEST_F(BaseLevelTest, StartAndEndAreRaisedOnceEach) {
    level->CallEnd(true, 5);
    EXPECT_TRUE(ended.empty()) << "a level that never started cannot end";
    level->CallStart();
    level->CallStart();
    EXPECT_EQ(started, 1);
    level->CallEnd(false, 5);
    // The level has ended already, so neither this end nor the start after it raises anything. The
    // record keeps the first result: failed, 5 coins, chunk index 0 of 3.
    level->CallEnd(true, 7);
    level->CallStart();
    EXPECT_EQ(ended, (std::vector<Ended>{{false, 5, 0, 3}}));
    EXPECT_EQ(started, 1);
}

TEST_F(BaseLevelTest, EndReportsTheCurrentChunkIndexAndTheChunkCount) {
    std::vector<engine::Handle<BaseChunk>> announced;
    // OnNewChunk is reached through the class, not through one level. The subscription is declared
    // after announced, which its callback writes to, so it is destroyed first.
    engine::Subscription<engine::Handle<BaseChunk>> sub(
        BaseLevel::OnNewChunk, [&](engine::Handle<BaseChunk> c) { announced.push_back(c); });
    level->CallNewChunk(chunks[1]);
    EXPECT_EQ(level->CurrentChunkIndex(), 1);
    EXPECT_EQ(announced, std::vector<engine::Handle<BaseChunk>>{chunks[1]});
    level->CallStart();
    level->CallEnd(true, 0);
    // The completed value is the current index, 1, and not a count that includes the current
    // chunk.
    EXPECT_EQ(ended, (std::vector<Ended>{{true, 0, 1, 3}}));

    auto stranger = engine::SceneObject::Create("Other")->AddComponent<BaseChunk>();
    level->CallNewChunk(stranger);
    // A chunk that is not in the list is accepted as current, but its index is -1.
    EXPECT_EQ(level->CurrentChunkIndex(), -1);
}

TEST_F(BaseLevelTest, TheLevelSharesTheInfosChunkList) {
    EXPECT_EQ(level->GetChunkType(), ChunkType::Bonus);
    auto fresh = engine::SceneObject::Create("Fresh")->AddComponent<BaseChunk>();
    // Puts the new chunk in the current place, index 0, where the bonus chunk was. The type read
    // afterwards is therefore that of the new chunk.
    level->ContinueLevel(fresh);
    EXPECT_EQ(info.chunks->at(0), fresh) << "the replacement reaches the info's list";
    EXPECT_EQ(level->GetChunkType(), ChunkType::Game);

    level->CallNewChunk(engine::SceneObject::Create("Other")->AddComponent<BaseChunk>());
    // The current chunk is outside the list, so its index of -1 names no place to replace and the
    // call throws.
    EXPECT_THROW(level->ContinueLevel(fresh), std::out_of_range);

    info.chunks->clear();
    EXPECT_THROW(level->GetChunkType(), std::out_of_range);
}

TEST(LevelInfoByTypeTest, OnlyAPuzzleLevelGetsALevelInfo) {
    engine::Engine engine;
    LevelInfoByTypeIntegration maker;
    auto puzzle = engine::SceneObject::Create("Puzzle")->AddComponent<Level>();
    auto other = engine::SceneObject::Create("Other")->AddComponent<TestLevel>();

    auto forPuzzle = maker.GetLevelInfo(*puzzle);
    EXPECT_NE(dynamic_cast<LevelInfo*>(forPuzzle.get()), nullptr);
    // The maker leaves the chunk list null. The caller has to fill it before use.
    EXPECT_EQ(forPuzzle->chunks, nullptr);
    auto forOther = maker.GetLevelInfo(*other);
    EXPECT_EQ(dynamic_cast<LevelInfo*>(forOther.get()), nullptr);
    // The cast above also gives null for a null pointer, so this check is what proves that the
    // other level did get a plain info.
    ASSERT_NE(forOther, nullptr);
}

}  // namespace
}  // namespace game::test
