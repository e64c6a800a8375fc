/*
 * Plays the life of levels under a LevelManager: creation in the first frame, start, end, the
 * delayed announcement, replacement and continuing after a failure. The fixture builds a catalogue
 * with known chunk names, so the name of a chunk tells which level was made, and TestLevel lets a
 * test start and end a level directly. Callbacks write to the journal and to the list of endings,
 * while progress and tracked events are read from their shared stores. Catalogue, progress and
 * bonus flag must be set before StartManager, because it plays the first frame and so creates the
 * level. Time moves only through Step and Run, which makes it possible to look just before and
 * just after each delay.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "game/board/BaseLevel.h"
#include "game/board/LevelInfoByType.h"
#include "game/board/TouchManager.h"
#include "game/kit/AnalyticsRecorder.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "support/BuildValues.h"

#include "support/LogCapture.h"

namespace game::test {
namespace {

// Points at the log of the running fixture and is null otherwise. The level class cannot reach the
// fixture, so it reports through this pointer.
std::vector<std::string>* journal = nullptr;

// Does nothing without a journal, so levels that are destroyed while the fixture is being taken
// down can still call it.
void Note(const std::string& entry) {
    if (journal) {
        journal->push_back(entry);
    }
}

// A level the test starts and ends by hand.
class TestLevel : public BaseLevel {
    PW_COMPONENT(TestLevel)
  public:
    bool IsLevelEnded() const override { return hasWon; }
    void Initialize(BaseLevelInfo& info) override {
        BaseLevel::Initialize(info);
        // Noted after the base class has finished, so the entry stands for a completed
        // initialization.
        Note("Initialize");
    }
    void PreDestroy() override { Note("PreDestroy"); }

    void Begin() { StartLevel(); }
    // The flag is set before EndLevel so that IsLevelEnded already gives the new answer to whoever
    // asks during the end. After a failure it stays false, and the level does not count as ended.
    void Finish(bool isSuccess, int coins = 0) {
        hasWon = isSuccess;
        EndLevel(isSuccess, coins);
    }
    // Moves the level on without playing it. The index is also the number of chunks completed:
    // index 2 means that chunks 0 and 1 are done.
    void SetCurrentChunk(int index) { currentChunkIndex = index; }
    const ChunkList& LevelChunks() const { return Chunks(); }

  private:
    bool hasWon = false;
};

// The arguments of one OnLevelEnded call, kept so that a test can examine them after the delay has
// passed.
struct EndedEvent {
    bool isSuccess;
    ChunkType chunkType;
    int coins;
    bool canRevive;
    float percent;
};

std::string Name(ChunkType type) {
    return type == ChunkType::Game ? "Game" : "Bonus";
}

// A level manager over a catalogue whose pregenerated level k is made of the chunk asset
// "L<k>" (a second entry "L<k>b" where a level needs more), bonus chunk "bonus".
class LevelManagerTest : public LevelsTest {
  protected:
    LevelManagerTest() {
        journal = &log;
        TouchManager::Instance();  // a fresh gate for this engine
        catalogue = std::make_shared<Generator>();
        catalogue->levelsCountForGroup = 1;
        catalogue->chunkGroupsSequence = {ChunkGroup::A};
        // Nine levels are listed, so the tests for ordinary levels stay within the pregenerated
        // ones.
        for (int k = 1; k <= 9; ++k) {
            AddLevel({"L" + std::to_string(k)});
        }
        WriteChunk("bonus", ChunkGroup::A, ChunkType::Bonus);
        catalogue->allChunks.push_back("bonus");
        catalogue->bonusChunkPaths = {"bonus"};
        // With an interval of 5, completing level 5 makes a bonus level due.
        SetBonusInterval(*catalogue, 5);
        catalogue->isBonusLevelAvailable = true;

        auto levelRoot = std::make_unique<engine::SceneObject>("Level");
        levelRoot->AddComponent<TestLevel>();
        levelAsset = std::make_shared<engine::Prefab>(std::move(levelRoot));

        // The subscriptions are held in members and so last as long as the fixture. Those members
        // are declared after the lists the callbacks write to, and are therefore destroyed before
        // them.
        created = {LevelManager::OnLevelCreated, [] { Note("created"); }};
        initialized = {LevelManager::OnLevelInitialized,
                       [](ChunkType type) { Note("initialized " + Name(type)); }};
        started = {LevelManager::OnLevelStarted, [] { Note("started"); }};
        ended = {LevelManager::OnLevelEnded,
                 [this](bool isSuccess, ChunkType type, int coins, bool canRevive, float percent) {
                     endings.push_back({isSuccess, type, coins, canRevive, percent});
                 }};
    }
    // Cleared before the members go, because the base class is destroyed after them and must not
    // lead to a write into a dead log.
    ~LevelManagerTest() override { journal = nullptr; }

    // Pregenerated level number (count so far + 1) made of these chunk assets.
    void AddLevel(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            WriteChunk(path, ChunkGroup::A);
            catalogue->allChunks.push_back(path);
        }
        catalogue->pregeneratedChunksPaths.push_back({paths});
    }
    // Replaces the chunks of an existing level. Level numbers start at 1 and the list at 0, and
    // at() throws for a level that is not in the list.
    void SetLevel(int levelNumber, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            WriteChunk(path, ChunkGroup::A);
            catalogue->allChunks.push_back(path);
        }
        catalogue->pregeneratedChunksPaths.at(levelNumber - 1).paths = paths;
    }

    // The manager as the main scene holds it, with its first frame played.
    void StartManager() {
        auto root = std::make_unique<engine::SceneObject>("LevelManager");
        auto chunkGenerator = std::make_unique<engine::SceneObject>("ChunkGenerator");
        auto holder = std::make_unique<engine::SceneObject>("Chunks");
        auto generatorComponent = chunkGenerator->AddComponent<LevelByChunkGenerator>();
        // The reference to the holder is taken before the next line gives the holder away; after
        // that the local pointer is empty.
        generatorComponent->chunksTransform = holder->Self();
        chunkGenerator->AdoptDetachedChild(std::move(holder));

        manager = root->AddComponent<LevelManager>();
        manager->levelByChunkGenerator = generatorComponent;
        manager->baseLevelPrefab = levelAsset;
        manager->generator = catalogue;
        manager->levelInfoByType = std::make_shared<LevelInfoByTypeIntegration>();
        manager->winDelay = 3.0f;
        manager->loseDelay = 1.0f;
        root->AdoptDetachedChild(std::move(chunkGenerator));
        chunks = generatorComponent;
        // The tree is attached only when every field is filled in, since the manager works with
        // them from its first frame, which the Step below plays.
        engine::Attach(std::move(root), nullptr);
        Step();
    }

    // Level 8 of three chunks, failed on chunk `completed`.
    void SetUpFailure(int completed) {
        SetLastCompleted(7);
        // A test may call this several times on one catalogue; the check keeps the three chunks
        // from being added to the catalogue again.
        if (catalogue->pregeneratedChunksPaths.at(7).paths.size() != 3) {
            SetLevel(8, {"L8", "L8b", "L8c"});
        }
        StartManager();
        Current()->Begin();
        Current()->SetCurrentChunk(completed);
        Current()->Finish(false);
    }

    engine::Handle<TestLevel> Current() const { return manager->CurrentLevel().As<TestLevel>(); }
    // The resource path of the level's chunk k.
    std::string ChunkName(const engine::Handle<TestLevel>& level, size_t k) const {
        // Copies are named after their asset with "(Clone)" added. If the suffix is absent, find
        // gives npos and the whole name is returned.
        std::string name = level->LevelChunks().at(k)->Owner().Name();
        return name.substr(0, name.find("(Clone)"));
    }
    int LastCompleted() { return ProgressManager::Instance().LastCompletedLevel(); }
    void SetLastCompleted(int value) { ProgressManager::Instance().SetLastCompletedLevel(value); }
    std::vector<TrackedLevelEvent> Tracked() const { return AnalyticsRecorder::Events(); }

    std::shared_ptr<Generator> catalogue;
    std::shared_ptr<engine::Prefab> levelAsset;
    engine::Handle<LevelManager> manager;
    engine::Handle<LevelByChunkGenerator> chunks;
    std::vector<std::string> log;
    std::vector<EndedEvent> endings;
    engine::Subscription<> created;
    engine::Subscription<ChunkType> initialized;
    engine::Subscription<> started;
    engine::Subscription<bool, ChunkType, int, bool, float> ended;
};

using Journal = std::vector<std::string>;

TEST_F(LevelManagerTest, FirstFrameCreatesLevelOneAroundInitialize) {
    catalogue->ChangeMinMaxChunksCount(3, 3);
    StartManager();
    // The order is part of what listeners rely on: "created" comes before the level is
    // initialized, and "initialized", with the chunk type, comes after.
    EXPECT_EQ(log, (Journal{"created", "Initialize", "initialized Game"}));
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_FALSE(catalogue->isChunksCountOverridden);  // run-time state reset when made

    auto level = Current();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Owner().Parent(), manager->GameObject());
    EXPECT_EQ(ChunkName(level, 0), "L1");
    EXPECT_FALSE(manager->IsLevelEnded());
}

TEST_F(LevelManagerTest, TheLevelNumberIsTheLastCompletedPlusOne) {
    SetLastCompleted(6);
    StartManager();
    EXPECT_EQ(ChunkName(Current(), 0), "L7");
    Current()->Begin();
    EXPECT_EQ(log.back(), "started");
    // Starting is tracked with the number of the level being played, 6 + 1 = 7, and without a
    // third value.
    EXPECT_EQ(Tracked(), (std::vector<TrackedLevelEvent>{{"level_started", 7, std::nullopt}}));
}

TEST_F(LevelManagerTest, WinningUpdatesProgressAtOnceAndAnnouncesAfterTheWinDelay) {
    SetLastCompleted(4);
    StartManager();
    auto level = Current();
    level->Begin();
    level->Finish(true, 7);

    // Progress, tracking and the bonus flag are checked before any time passes; only the
    // announcement waits for the delay.
    EXPECT_EQ(LastCompleted(), 5);
    EXPECT_EQ(Tracked().back(), (TrackedLevelEvent{"level_completed", 5, 0}));
    EXPECT_TRUE(catalogue->IsNeedBonusLevel());  // the catalogue heard of level 5
    EXPECT_TRUE(manager->IsLevelEnded());

    // The win delay is 3 s: nothing is announced at 2.9 s, and at 3.1 s there is exactly one
    // announcement.
    Run(2.9f);
    EXPECT_TRUE(endings.empty());
    Run(0.2f);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_TRUE(endings[0].isSuccess);
    EXPECT_EQ(endings[0].chunkType, ChunkType::Game);
    EXPECT_EQ(endings[0].coins, 7);
    EXPECT_FALSE(endings[0].canRevive);
    // The share is the current chunk index over the number of chunks, here 0 / 1, so even a won
    // level can report 0.
    EXPECT_FLOAT_EQ(endings[0].percent, 0.0f);  // one chunk, still the current one
}

TEST_F(LevelManagerTest, BonusLevelsKeepTheLevelNumberAndAreTrackedWithoutOne) {
    SetLastCompleted(5);
    catalogue->SetIsNeedBonusLevel(true);
    StartManager();
    EXPECT_EQ(log, (Journal{"created", "Initialize", "initialized Bonus"}));
    auto level = Current();
    EXPECT_EQ(ChunkName(level, 0), "bonus");
    level->Begin();
    level->Finish(true);

    // A won bonus level leaves the progress at 5 and only clears the need for a bonus, so the next
    // level is still number 6.
    EXPECT_EQ(LastCompleted(), 5);
    EXPECT_FALSE(catalogue->IsNeedBonusLevel());
    EXPECT_EQ(Tracked(),
              (std::vector<TrackedLevelEvent>{{"level_extra_started", std::nullopt, std::nullopt},
                                              {"level_extra_completed", std::nullopt, 0}}));
    Run(3.1f);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0].chunkType, ChunkType::Bonus);
}

TEST_F(LevelManagerTest, FailingOffersReviveFromEnoughCompletedChunks) {
    struct Case {
        int completed;
        bool canRevive;
        float percent;
    };
    // The level has three chunks, so the shares are 0/3, 1/3 and 2/3. One completed chunk is not
    // yet enough for a revive, two are.
    for (const Case& c :
         {Case{0, false, 0.0f}, Case{1, false, 1.0f / 3.0f}, Case{2, true, 2.0f / 3.0f}}) {
        SCOPED_TRACE("completed " + std::to_string(c.completed));
        SetUpFailure(c.completed);
        Run(0.9f);
        EXPECT_TRUE(endings.empty());
        Run(0.2f);  // the lose delay is 1 s
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_FALSE(endings[0].isSuccess);
        EXPECT_EQ(endings[0].canRevive, c.canRevive);
        EXPECT_FLOAT_EQ(endings[0].percent, c.percent);
        // The failed level was number 8; progress stays at 7, so the same level comes next.
        EXPECT_EQ(LastCompleted(), 7);
        EXPECT_EQ(Tracked().back(), (TrackedLevelEvent{"level_failed", 8, 0}));
        EXPECT_FALSE(manager->IsLevelEnded());
        // The manager is removed at once, and its level with it, so that the next round starts
        // with a single manager and an empty list of endings.
        engine::DestroyImmediate(manager->GameObject());
        endings.clear();
    }
}

TEST_F(LevelManagerTest, FailingABonusLevelIsTrackedWithoutANumber) {
    catalogue->SetIsNeedBonusLevel(true);
    StartManager();
    Current()->Begin();
    Current()->Finish(false);
    EXPECT_EQ(Tracked().back(), (TrackedLevelEvent{"level_extra_failed", std::nullopt, 0}));
    EXPECT_TRUE(catalogue->IsNeedBonusLevel());  // still due: offered again
}

TEST_F(LevelManagerTest, StartAndEndChunksAreSceneryOnly) {
    WriteChunk("start", ChunkGroup::A);
    WriteChunk("end", ChunkGroup::A);
    catalogue->startChunks = {{ChunkGroup::A, {"start"}}};
    catalogue->endChunks = {{ChunkGroup::A, {"end"}}};
    SetLevel(1, {"L1", "L1b"});
    StartManager();

    // The four are start, L1, L1b and end, in that order. The level itself gets only the middle
    // two, so its chunk 0 is active chunk 1.
    ASSERT_EQ(chunks->ActiveChunks().size(), 4u);
    auto level = Current();
    ASSERT_EQ(level->LevelChunks().size(), 2u);
    EXPECT_EQ(ChunkName(level, 0), "L1");
    EXPECT_EQ(ChunkName(level, 1), "L1b");
    EXPECT_EQ(level->LevelChunks()[0], chunks->ActiveChunks()[1]);
}

TEST_F(LevelManagerTest, ReplacingWaitsWithInputOffThenMakesTheNextLevel) {
    StartManager();
    auto first = Current();
    const auto firstChunk = first->LevelChunks()[0];
    first->Begin();
    first->Finish(true);
    Run(3.1f);
    log.clear();

    // The level hears PreDestroy within the call, and input goes off at the same time, but the
    // level itself stays until the delay is over.
    manager->DestroyAndCreateLevel();
    EXPECT_EQ(log, Journal{"PreDestroy"});
    EXPECT_TRUE(TouchManager::IsInputDisabled());
    // The delay lies between 0.25 s and 0.35 s: here the old level is still the current one, and
    // 0.1 s later it is gone together with its chunks.
    Run(0.25f);
    EXPECT_TRUE(first);
    EXPECT_EQ(Current(), first);

    Run(0.1f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstChunk);
    EXPECT_FALSE(TouchManager::IsInputDisabled());
    EXPECT_EQ(log, (Journal{"PreDestroy", "created", "Initialize", "initialized Game"}));
    ASSERT_TRUE(Current());
    // Level 1 was won before the replacement, so the new level is number 2.
    EXPECT_EQ(ChunkName(Current(), 0), "L2");
    EXPECT_EQ(chunks->ActiveChunks().size(), 1u);
}

TEST_F(LevelManagerTest, TwoRequestsWithinTheDelayBothReplace) {
    StartManager();
    manager->DestroyAndCreateLevel();
    Run(0.1f);
    manager->DestroyAndCreateLevel();
    // The first request is now 0.35 s old and has been carried out; the second is 0.25 s old and
    // still waits.
    Run(0.25f);
    EXPECT_FALSE(TouchManager::IsInputDisabled());  // enabled after the first replacement
    auto second = Current();
    // The second request reaches 0.35 s and replaces the level that the first one made. One level
    // is left, and it is L1 again because nothing was won.
    Run(0.1f);
    EXPECT_FALSE(second);
    EXPECT_EQ(engine->FindObjectsOfType<TestLevel>().size(), 1u);
    EXPECT_EQ(ChunkName(Current(), 0), "L1");
}

TEST_F(LevelManagerTest, ContinueLevelPutsAFreshCopyOfTheCurrentChunkInPlace) {
    SetLevel(1, {"L1", "L1b", "L1c"});
    StartManager();
    auto level = Current();
    level->SetCurrentChunk(1);
    // Keeps hold of the old chunk, so that the test can tell the fresh copy from it and see it
    // destroyed later.
    const auto failedOn = level->LevelChunks()[1];

    manager->ContinueLevel();
    const auto fresh = level->LevelChunks()[1];
    EXPECT_NE(fresh, failedOn);
    // The level and the chunk generator must hold the same fresh chunk; if only one list were
    // updated, the other would keep a chunk about to be destroyed.
    EXPECT_EQ(fresh, chunks->ActiveChunks()[1]);
    EXPECT_EQ(ChunkName(level, 1), "L1b");
    // The old chunk is gone only after a frame, not as soon as ContinueLevel returns.
    Step();
    EXPECT_FALSE(failedOn);
}

TEST_F(LevelManagerTest, ContinueOnAFramedLevelRenewsTheFailedChunkNotTheScenery) {
    WriteChunk("start", ChunkGroup::A);
    WriteChunk("end", ChunkGroup::A);
    catalogue->startChunks = {{ChunkGroup::A, {"start"}}};
    catalogue->endChunks = {{ChunkGroup::A, {"end"}}};
    SetLevel(1, {"L1", "L1b", "L1c"});
    StartManager();
    auto level = Current();
    // Start, the three chunks of the level and end make five, so the level's chunk 1 is active
    // chunk 2.
    ASSERT_EQ(chunks->ActiveChunks().size(), 5u);
    const auto scenery = chunks->ActiveChunks()[0];
    level->SetCurrentChunk(1);
    const auto failedOn = level->LevelChunks()[1];

    manager->ContinueLevel();
    const auto fresh = level->LevelChunks()[1];
    EXPECT_NE(fresh, failedOn);
    // The start chunk shifts the positions by one. Using the level's index 1 directly in the
    // active list would renew L1 instead of L1b.
    EXPECT_EQ(fresh, chunks->ActiveChunks()[2]);
    EXPECT_EQ(ChunkName(level, 1), "L1b") << "the level received a copy of the scenery";
    EXPECT_EQ(chunks->ActiveChunks()[0], scenery);
    Step();
    EXPECT_FALSE(failedOn);
    EXPECT_TRUE(scenery);
}

// A damaged or hand-edited store: the level played is the nearest sane one, the message says
// what was stored, and completing the last level number goes on from level 1 (it used to
// replay that level for ever).
TEST_F(LevelManagerTest, StoredProgressOutOfRangeIsClampedReportedAndNeverStuck) {
    // Each case gives the stored value, the level number that must be played, the progress after
    // winning it, and the parts of warnings that must appear.
    struct Case {
        const char* name;
        std::function<void(engine::StoredSettings&)> store;
        int levelPlayed;
        int lastCompletedAfter;
        std::vector<std::string> messages;
    };
    const std::string key(ProgressManager::LAST_COMPLETED_LEVEL_KEY);
    // The last level number is one more than the largest progress that can be stored, so winning
    // it cannot be recorded as usual and sets the progress to 0, which leads back to level 1.
    constexpr int LAST = ProgressManager::MAX_LAST_COMPLETED_LEVEL + 1;
    // A stored -5 or a text plays level 1 and leaves progress 1. The largest integer plays the
    // last level and leaves 0, with one warning for the range and one for starting over. An
    // ordinary 41 plays level 42, leaves 42 and gives no warning.
    const Case cases[] = {
        {"negative", [&](auto& s) { s.SetInt(key, -5); }, 1, 1, {"of -5 is out of range"}},
        {"largest integer",
         [&](auto& s) { s.SetInt(key, std::numeric_limits<int>::max()); },
         LAST,
         0,
         {"of 2147483647 is out of range", "was the last level number; playing on from level 1"}},
        {"text", [&](auto& s) { s.SetString(key, "abc"); }, 1, 1, {"holds the text \"abc\""}},
        {"the last level",
         [&](auto& s) { s.SetInt(key, LAST - 1); },
         LAST,
         0,
         {"playing on from level 1"}},
        {"an ordinary level", [&](auto& s) { s.SetInt(key, 41); }, 42, 42, {}},
    };
    catalogue->chunkPathsByGroups = {{ChunkGroup::A, {"L1", "L2", "L3"}}};  // past the list
    // Smallest and largest count are both 1, so each generated level has a single chunk whatever
    // its number.
    catalogue->chunksCountInfo.minChunksCount = 1;
    catalogue->chunksCountInfo.maxChunksCount = 1;
    catalogue->chunksCountInfo.countCurve = engine::AnimationCurve::Linear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store(Store());
        // Winning in an earlier round may have made a bonus level due, which would be tracked
        // without a number and break the comparison below.
        catalogue->SetIsNeedBonusLevel(false);
        AnalyticsRecorder::Clear();
        // Made anew in each round and before the manager starts, so it holds this case's warnings,
        // including those given while the progress is first read.
        testing_support::LogCapture logged;
        StartManager();
        Current()->Begin();
        EXPECT_EQ(Tracked().back(), (TrackedLevelEvent{"level_started", c.levelPlayed, {}}));
        Current()->Finish(true, 0);
        EXPECT_EQ(Tracked().back(), (TrackedLevelEvent{"level_completed", c.levelPlayed, 0}));
        EXPECT_EQ(LastCompleted(), c.lastCompletedAfter);
        std::string all;
        for (const auto& line : logged.warnings) {
            all += line + "\n";
        }
        for (const auto& message : c.messages) {
            EXPECT_NE(all.find(message), std::string::npos) << message << " not in\n" << all;
        }
        if (c.messages.empty()) {
            // Only warnings about progress are ruled out; others may still appear.
            EXPECT_EQ(all.find("progress:"), std::string::npos) << all;
        }
        engine::DestroyImmediate(manager->GameObject());
    }
}

TEST_F(LevelManagerTest, TheEndOfAReplacedLevelIsNotAnnounced) {
    StartManager();
    Current()->Begin();
    Current()->Finish(true);
    // The win is waiting for its 3 s delay when the replacement is asked for. The run of 3.5 s
    // passes both delays, so the missing announcement was dropped and is not merely late.
    manager->DestroyAndCreateLevel();
    Run(3.5f);
    EXPECT_TRUE(endings.empty());
    // The win itself still counts, because progress was updated when the level ended.
    EXPECT_EQ(LastCompleted(), 1);
}

TEST_F(LevelManagerTest, APendingReplacementDiesWithTheManager) {
    StartManager();
    manager->DestroyAndCreateLevel();
    engine::Destroy(manager->GameObject());
    // Destroy takes effect with the frame. The log is cleared after it, so entries made during the
    // removal do not count.
    Step();
    log.clear();
    // 0.5 s is longer than the replacement delay, so a request that had outlived the manager would
    // have made a level by now.
    Run(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(engine->FindObjectsOfType<TestLevel>().empty());
}

}  // namespace
}  // namespace game::test
