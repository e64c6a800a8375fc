/*
 * Checks how the level generator turns a level number into chunk paths, on small catalogues of
 * short made-up names. A test fills the generator's public lists, asks for a level and compares
 * the paths, the saved choice, the bonus flag or the record of used paths with literal values.
 * Choices go through the store: asking again for the same level gives back the saved paths, so a
 * test that wants a new draw for that level calls ClearSavedChunks first. Where several random
 * results are possible, the draws are gathered in a set or counted.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "engine/assets/Resources.h"
#include "game/board/BaseChunk.h"
#include "game/kit/TavKit.h"
#include "game/levels/Generator.h"
#include "support/BuildValues.h"

namespace game::test {
namespace {

using Paths = std::vector<std::string>;

class LevelSelectionTest : public LevelsTest {
  protected:
    // With one level per group, a sequence of one group and a chunk count fixed at 1, a level
    // resolves to a single path of group A. A test then changes just the settings it is about.
    LevelSelectionTest() {
        generator.levelsCountForGroup = 1;
        generator.chunkGroupsSequence = {ChunkGroup::A};
        generator.chunksCountInfo.minChunksCount = 1;
        generator.chunksCountInfo.maxChunksCount = 1;
        generator.chunksCountInfo.countCurve = engine::AnimationCurve::Linear();
    }

    // Group records holding the given paths, which also make up allChunks.
    void SetGroups(const std::map<ChunkGroup, Paths>& groups) {
        // The order of allChunks matters as well as its content, because remote values name chunks
        // by their index in it. With group A alone holding a1 to a4, a2 sits at index 1.
        generator.chunkPathsByGroups.clear();
        generator.allChunks.clear();
        for (const auto& [group, paths] : groups) {
            generator.chunkPathsByGroups.push_back({group, paths});
            generator.allChunks.insert(generator.allChunks.end(), paths.begin(), paths.end());
        }
    }

    // Drops the two framing flags; tests that check them call the generator directly. An ordinary
    // random choice is saved under its level number, so a second call for that level repeats it
    // until ClearSavedChunks runs or another level's choice replaces it. Bonus paths are not saved
    // and can differ from call to call.
    Paths PathsFor(int levelNumber) {
        bool withEnd = false;
        bool withStart = false;
        return generator.GetChunkPathsByLevelNumber(levelNumber, withEnd, withStart);
    }

    // What a created level does to the catalogue: choose and record the paths, then
    // complete. Returns the level's own (saved) choice.
    Paths PlayLevel(int levelNumber) {
        bool withEnd = false;
        bool withStart = false;
        // This call also loads the chunk assets, which is why the caller writes them beforehand.
        generator.GetChunkByLevelNumber(levelNumber, withEnd, withStart);
        generator.LevelCompleted(levelNumber, ChunkType::Game);
        // A level that saved nothing comes back as an empty list, which the caller's size check
        // then catches.
        return generator.GetSavedChunks(levelNumber).value_or(Paths{});
    }

    void WriteChunks(const Paths& paths, ChunkGroup group) {
        for (const std::string& path : paths) {
            WriteChunk(path, group);
        }
    }

    // Being a member of the derived class, it is built after the LevelsTest constructor has set
    // the current store and the resource root, and destroyed before the base destructor takes them
    // away.
    Generator generator;
};

TEST_F(LevelSelectionTest, GroupsFollowTheSequenceEveryFewLevels) {
    generator.levelsCountForGroup = 5;
    generator.chunkGroupsSequence = {ChunkGroup::A, ChunkGroup::B, ChunkGroup::C};
    SetGroups({{ChunkGroup::A, {"a"}}, {ChunkGroup::B, {"b"}}, {ChunkGroup::C, {"c"}}});
    // The expected group index is level / 5 modulo 3 in whole numbers: 4 gives 0, 5 gives 1, 14
    // gives 2, and 15 gives 3, which wraps to 0. Levels start at 1, so the first round of group A
    // has four levels instead of five.
    const std::map<int, std::string> expected = {
        {1, "a"},  {4, "a"},  {5, "b"},  {9, "b"},  {10, "c"},
        {14, "c"}, {15, "a"}, {19, "a"}, {20, "b"}, {30, "a"},
    };
    for (const auto& [level, path] : expected) {
        EXPECT_EQ(PathsFor(level), Paths{path}) << "level " << level;
    }
}

TEST_F(LevelSelectionTest, BrokenSequenceDataIsAClearError) {
    SetGroups({{ChunkGroup::A, {"a"}}});
    // A group length of zero cannot divide the level number, so it is reported as an argument
    // error. A sequence that names a group without a record is a failed lookup and has another
    // exception type.
    generator.levelsCountForGroup = 0;
    EXPECT_THROW(PathsFor(1), std::invalid_argument);
    generator.levelsCountForGroup = 1;
    generator.chunkGroupsSequence = {ChunkGroup::B};
    EXPECT_THROW(PathsFor(1), std::out_of_range);
}

TEST_F(LevelSelectionTest, BonusLevelsAfterEveryIntervalUsePregeneratedEntries) {
    SetGroups({{ChunkGroup::A, {"a"}}});
    generator.isBonusLevelAvailable = true;
    generator.bonusChunkPaths = {"random_bonus"};
    generator.pregeneratedBonusChunksPaths = {"bonus0", "bonus1", "bonus2"};
    struct Case {
        int interval;
        int completed;  // the ordinary level just completed
        bool bonusDue;
        std::string next;  // the path of level completed + 1
    };
    // The pregenerated entry follows from the bonus level's own number, completed + 1: index =
    // (completed + 1) / interval - 1. For interval 5 and completed 10 that is 11 / 5 - 1 = 1. For
    // interval 1 and completed 1 it is 2 / 1 - 1 = 1, so bonus0 is passed over. Interval 0 makes
    // no bonus due.
    const Case cases[] = {
        {5, 5, true, "bonus0"},  {5, 10, true, "bonus1"},
        {5, 15, true, "bonus2"}, {5, 20, true, "random_bonus"},  // past the pregenerated entries
        {5, 4, false, "a"},      {5, 6, false, "a"},
        {1, 1, true, "bonus1"},  {1, 2, true, "bonus2"},
        {0, 5, false, "a"},      {0, 0, false, "a"},
    };
    // The cases share one generator and their order counts: completing level 4 right after level
    // 20 also shows that an ordinary completion off the interval clears a flag that was set.
    for (const Case& c : cases) {
        SCOPED_TRACE("interval " + std::to_string(c.interval) + ", completed " +
                     std::to_string(c.completed));
        SetBonusInterval(generator, c.interval);
        generator.LevelCompleted(c.completed, ChunkType::Game);
        EXPECT_EQ(generator.IsNeedBonusLevel(), c.bonusDue);
        EXPECT_EQ(PathsFor(c.completed + 1), Paths{c.next});
    }
}

TEST_F(LevelSelectionTest, BonusFlagGoesOffAfterABonusLevelAndStaysOffWhenUnavailable) {
    SetGroups({{ChunkGroup::A, {"a"}}});
    SetBonusInterval(generator, 5);
    generator.isBonusLevelAvailable = true;
    generator.LevelCompleted(5, ChunkType::Game);
    ASSERT_TRUE(generator.IsNeedBonusLevel());
    EXPECT_EQ(Store().GetInt(Generator::IS_NEED_BONUSE_LEVEL_KEY), 1);
    // Level 5 is still a multiple of the interval here, so it is the Bonus type that clears the
    // flag. Otherwise one bonus level would lead straight to the next.
    generator.LevelCompleted(5, ChunkType::Bonus);
    EXPECT_FALSE(generator.IsNeedBonusLevel());

    generator.isBonusLevelAvailable = false;
    generator.LevelCompleted(10, ChunkType::Game);
    EXPECT_FALSE(generator.IsNeedBonusLevel());
}

TEST_F(LevelSelectionTest, DueBonusWithIntervalZeroIsDrawnFromTheBonusPaths) {
    SetGroups({{ChunkGroup::A, {"a"}}});
    SetBonusInterval(generator, 0);
    generator.bonusChunkPaths = {"x", "y"};
    generator.pregeneratedBonusChunksPaths = {"bonus0"};
    // The flag is set by hand because completing a level with interval 0 would not set it. No
    // index can be worked out from a zero interval, so bonus0 must stay out of the results.
    generator.SetIsNeedBonusLevel(true);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        const Paths paths = PathsFor(6);
        ASSERT_EQ(paths.size(), 1u);
        seen.insert(paths[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"x", "y"}));
}

TEST_F(LevelSelectionTest, ChunkCountFollowsTheCurve) {
    ChunksCountInfo info;
    info.countCurve = engine::AnimationCurve::Linear();
    info.maxLevelNumber = 21;
    // The share of the way is t = (level - 1) / (21 - 1), and the count is 1 + 2t cut down to a
    // whole number. Level 10 gives 1.9 and so 1, where rounding would give 2; level 11 gives
    // exactly 2. Level 40 lies past the end and stays at 3.
    const std::map<int, int> expected = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {40, 3}};
    for (const auto& [level, count] : expected) {
        EXPECT_EQ(info.CountByLevelNumber(1, level, 1, 3), count) << "level " << level;
    }
    // Equal bounds give t = 0; a curve above 1 is clamped.
    info.maxLevelNumber = 1;
    EXPECT_EQ(info.CountByLevelNumber(1, 9, 1, 3), 1);
    info.countCurve = engine::AnimationCurve::Constant(2.0f);
    info.minChunksCount = 2;
    info.maxChunksCount = 4;
    // The short overload takes its range from the fields, here 2 to 4. The constant curve value 2
    // is clamped to 1, which gives the upper bound 4 and not 6.
    EXPECT_EQ(info.CountByLevelNumber(1, 9), 4);
}

TEST_F(LevelSelectionTest, RandomChunkCountIncludesBothEnds) {
    ChunksCountInfo info;
    info.isRandomChunksCount = true;
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        // With 100 draws from three values, a missing end points to a wrong range rather than to
        // bad luck.
        seen.insert(info.CountByLevelNumber(1, 1, 2, 4));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(LevelSelectionTest, PregeneratedLevelsComeFirstAndTheCurveStartsAfterThem) {
    SetGroups({{ChunkGroup::A, {"a1", "a2", "a3", "a4"}}});
    generator.pregeneratedChunksPaths = {{{"p1"}}, {{"p2", "p2b"}}, {{"p3"}}};
    generator.chunksCountInfo.maxChunksCount = 3;
    generator.chunksCountInfo.maxLevelNumber = 5;
    EXPECT_EQ(PathsFor(3), Paths{"p3"});
    EXPECT_EQ(PathsFor(2), (Paths{"p2", "p2b"}));
    EXPECT_EQ(PathsFor(4).size(), 1u);  // the first random level: the curve's start
    // The curve runs from level 4, the first after the three pregenerated ones, to level 5, so one
    // step takes the count from 1 to the maximum of 3.
    EXPECT_EQ(PathsFor(5).size(), 3u);

    // The remote text replaces the asset's list.
    TavKit::GameConfig().pregenerated_levels = "0;1";
    // The remote text is taken up here. Its entries are indices into allChunks, one level per
    // semicolon-separated part, so level 2 becomes a2.
    generator.Initialize();
    EXPECT_EQ(PathsFor(2), Paths{"a2"});
    EXPECT_EQ(PathsFor(3).size(), 1u);  // now the first random level
    generator.ClearSavedChunks();
    // Two pregenerated levels now move the curve's start to level 3. Level 4 is at (4 - 3) / (5 -
    // 3) = 0.5, and 1 + 0.5 * 2 gives 2 chunks.
    EXPECT_EQ(PathsFor(4).size(), 2u);
}

TEST_F(LevelSelectionTest, OverriddenChunkCountReplacesTheAssetsRange) {
    SetGroups({{ChunkGroup::A, {"a1", "a2", "a3", "a4"}}});
    generator.chunksCountInfo.isRandomChunksCount = true;
    generator.ChangeMinMaxChunksCount(4, 4);
    EXPECT_EQ(PathsFor(7).size(), 4u);
    generator.Initialize();
    // Initialize drops the override, but level 7 still has its four saved paths. Without clearing
    // them the next call would return those and hide the restored range of 1 to 1.
    generator.ClearSavedChunks();
    EXPECT_EQ(PathsFor(7).size(), 1u);
}

TEST_F(LevelSelectionTest, RandomChoiceNeverRepeatsAPathWithinALevel) {
    SetGroups({{ChunkGroup::A, {"a1", "a2", "a3", "a4", "a5"}}});
    // Asking for as many chunks as the group holds leaves no slack: five different paths come out
    // only if none is drawn twice.
    generator.ChangeMinMaxChunksCount(5, 5);
    const Paths paths = PathsFor(3);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 5u);
}

TEST_F(LevelSelectionTest, RecentlyUsedPathsStayOutForTheWindow) {
    const Paths group = {"a1", "a2", "a3", "a4", "a5"};
    SetGroups({{ChunkGroup::A, group}});
    WriteChunks(group, ChunkGroup::A);
    generator.levelsCountForNotRepeatChunks = 3;

    std::vector<std::string> chosen;  // chosen[n] is the path of level n
    // Fills index 0, since levels start at 1, so that chosen[level] needs no offset.
    chosen.push_back("");
    int reusedAfterWindow = 0;
    for (int level = 1; level <= 40; ++level) {
        const Paths paths = PlayLevel(level);
        ASSERT_EQ(paths.size(), 1u);
        for (int back = 1; back <= 3 && level - back >= 1; ++back) {
            EXPECT_NE(paths[0], chosen[level - back])
                << "level " << level << ", " << back << " back";
        }
        // At this point three of the five paths are shut out. The path from four levels back
        // differs from those three, so it is one of the two left, and over 36 levels it should
        // turn up again.
        if (level > 4 && paths[0] == chosen[level - 4]) {
            ++reusedAfterWindow;
        }
        chosen.push_back(paths[0]);
    }
    // Four levels back the path is a candidate again (one of two).
    EXPECT_GT(reusedAfterWindow, 0);
}

TEST_F(LevelSelectionTest, ExcludedPathsComeBackWhenTheGroupRunsShort) {
    SetGroups({{ChunkGroup::A, {"a1", "a2"}}});
    generator.levelsCountForNotRepeatChunks = 10;
    std::set<std::string> seen;
    // The counter is not used as a seed; the random state runs on from round to round, which lets
    // both paths appear. The records and the saved choice are reset in each round, or level 7
    // would repeat its first result.
    for (int seed = 0; seed < 30; ++seed) {
        ExcludedPaths used;
        // Levels 5 and 6 both lie within ten levels of level 7, so no path of the group is free
        // and the excluded ones have to be used.
        used.Set("a1", 5);
        used.Set("a2", 6);
        generator.SetExcludedPaths(used);
        generator.ClearSavedChunks();
        const Paths paths = PathsFor(7);
        ASSERT_EQ(paths.size(), 1u);
        seen.insert(paths[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a1", "a2"}));

    // With one of them free, only that one is a candidate.
    ExcludedPaths used;
    used.Set("a1", 6);
    for (int i = 0; i < 10; ++i) {
        generator.SetExcludedPaths(used);
        generator.ClearSavedChunks();
        EXPECT_EQ(PathsFor(7), Paths{"a2"});
    }
}

TEST_F(LevelSelectionTest, RetryGetsTheSavedChunksWithFreshFraming) {
    const Paths group = {"a1", "a2", "a3", "a4", "a5", "a6"};
    SetGroups({{ChunkGroup::A, group}});
    WriteChunks(group, ChunkGroup::A);
    generator.ChangeMinMaxChunksCount(3, 3);
    generator.startChunks = {{ChunkGroup::A, {"s1", "s2", "s3"}}};
    generator.endChunks = {{ChunkGroup::A, {"e1", "e2", "e3"}}};

    bool withEnd = false;
    bool withStart = false;
    const Paths first = generator.GetChunkPathsByLevelNumber(8, withEnd, withStart);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_TRUE(withEnd && withStart);
    // Start and end framing surround the chosen chunks, and the saved choice leaves them out. That
    // is why a retry can keep the middle and draw new framing.
    const Paths own(first.begin() + 1, first.end() - 1);
    EXPECT_EQ(generator.GetSavedChunks(8), own);

    std::set<std::string> framings;
    for (int retry = 0; retry < 20; ++retry) {
        const Paths again = generator.GetChunkPathsByLevelNumber(8, withEnd, withStart);
        EXPECT_EQ(Paths(again.begin() + 1, again.end() - 1), own);
        framings.insert(again.front() + again.back());
    }
    // Three starts and three ends make nine pairs, so twenty retries with a single pair would mean
    // that the framing is not drawn again.
    EXPECT_GT(framings.size(), 1u);

    // Another level number makes a fresh choice and replaces the saved one.
    generator.ChangeMinMaxChunksCount(1, 1);
    const Paths next = generator.GetChunkPathsByLevelNumber(9, withEnd, withStart);
    EXPECT_EQ(generator.GetSavedChunks(9), Paths{next[1]});
    // Level 8 saved three paths and level 9 saves one, so keys left over from the longer list must
    // go.
    EXPECT_FALSE(Store().HasKey("chunk_key_1"));
}

TEST_F(LevelSelectionTest, SavedChoiceNamingARemovedChunkIsReplaced) {
    SetGroups({{ChunkGroup::A, {"a1"}}});
    // The path is in neither the group nor allChunks, as after an update that dropped a chunk. The
    // level number matches, so the number alone must not make the saved choice valid.
    generator.SaveLevels({"removed"}, 4);
    EXPECT_EQ(PathsFor(4), Paths{"a1"});
    EXPECT_EQ(generator.GetSavedChunks(4), Paths{"a1"});
}

TEST_F(LevelSelectionTest, PregeneratedAndBonusLevelsLeaveTheSavedChoiceAlone) {
    SetGroups({{ChunkGroup::A, {"a1"}}});
    generator.pregeneratedChunksPaths = {{{"p1"}}};
    generator.bonusChunkPaths = {"bonus"};
    generator.SaveLevels({"a1"}, 3);
    EXPECT_EQ(PathsFor(1), Paths{"p1"});
    generator.SetIsNeedBonusLevel(true);
    EXPECT_EQ(PathsFor(2), Paths{"bonus"});
    // Levels 1 and 2 were resolved after level 3 was saved. The stored number would have changed
    // if either had written its paths.
    EXPECT_EQ(Store().GetInt(Generator::LAST_SAVED_LEVEL_KEY), 3);
}

TEST_F(LevelSelectionTest, FramingFollowsTheGroupOfTheLastChunk) {
    SetGroups({{ChunkGroup::A, {"a1"}}, {ChunkGroup::B, {"b1"}}});
    WriteChunk("a1", ChunkGroup::A);
    WriteChunk("b1", ChunkGroup::B);
    generator.pregeneratedChunksPaths = {{{"a1", "b1"}}};
    generator.startChunks = {{ChunkGroup::A, {"startA"}}, {ChunkGroup::B, {"startB"}}};
    generator.endChunks = {{ChunkGroup::A, {"endA"}}, {ChunkGroup::B, {"endB"}}};

    bool withEnd = false;
    bool withStart = false;
    // The level mixes groups on purpose: a1 is first and belongs to A, b1 is last and belongs to
    // B, and both framings come from B.
    EXPECT_EQ(generator.GetChunkPathsByLevelNumber(1, withEnd, withStart),
              (Paths{"startB", "a1", "b1", "endB"}));
    EXPECT_TRUE(withEnd && withStart);

    generator.startChunks.clear();
    EXPECT_EQ(generator.GetChunkPathsByLevelNumber(1, withEnd, withStart),
              (Paths{"a1", "b1", "endB"}));
    EXPECT_TRUE(withEnd);
    // The flag was true after the previous call, so this also shows that the call writes false and
    // does not merely leave the variable alone.
    EXPECT_FALSE(withStart);

    generator.endChunks = {{ChunkGroup::A, {"endA"}}};
    // An empty list means no framing, as with startChunks above. A list that has records but none
    // for the last chunk's group is an error.
    EXPECT_THROW(generator.GetChunkPathsByLevelNumber(1, withEnd, withStart), std::out_of_range);
}

TEST_F(LevelSelectionTest, FramingFollowsTheBackgroundOfTheLastChunkBeforeItsGroup) {
    SetGroups({{ChunkGroup::A, {"cactus", "apple", "plain", "fish"}}});
    WriteChunk("cactus", ChunkGroup::A, ChunkType::Game, "Backgrounds/sky_desert");
    WriteChunk("apple", ChunkGroup::A, ChunkType::Game, "Backgrounds/sky_meadow");
    WriteChunk("plain", ChunkGroup::A);
    WriteChunk("fish", ChunkGroup::A, ChunkType::Game, "Backgrounds/sky_sea");
    generator.startChunks = {{ChunkGroup::A, {"meadowStart"}}};
    generator.endChunks = {{ChunkGroup::A, {"meadowEnd"}}};
    generator.startChunksByBackground = {{"Backgrounds/sky_desert", {"desertStart"}},
                                         {"Backgrounds/sky_sea", {}}};
    generator.endChunksByBackground = {{"Backgrounds/sky_desert", {"desertEnd"}}};

    struct Case {
        const char* last;
        Paths expected;
    };
    const Case cases[] = {
        // Both framings by the sky.
        {"cactus", {"desertStart", "cactus", "desertEnd"}},
        // A sky without a record, and a chunk without a picture: the group's framing.
        {"apple", {"meadowStart", "apple", "meadowEnd"}},
        {"plain", {"meadowStart", "plain", "meadowEnd"}},
        // An empty record counts as none.
        {"fish", {"meadowStart", "fish", "meadowEnd"}},
    };
    for (const Case& c : cases) {
        // As the only chunk of pregenerated level 1, the case's chunk is also the last one, whose
        // background decides. That background is known from the written asset alone.
        generator.pregeneratedChunksPaths = {{{c.last}}};
        EXPECT_EQ(PathsFor(1), c.expected) << c.last;
    }
}

TEST_F(LevelSelectionTest, LevelChunksAreRecordedAndStayLoaded) {
    SetGroups({{ChunkGroup::A, {"a1"}}});
    WriteChunks({"a1", "s1", "e1"}, ChunkGroup::A);
    generator.startChunks = {{ChunkGroup::A, {"s1"}}};
    generator.endChunks = {{ChunkGroup::A, {"e1"}}};
    ExcludedPaths before;
    before.Set("old", 1);
    before.Set("a1", 2);
    generator.SetExcludedPaths(before);

    bool withEnd = false;
    bool withStart = false;
    const auto chunks = generator.GetChunkByLevelNumber(3, withEnd, withStart);
    ASSERT_EQ(chunks.size(), 3u);
    // The path a1 keeps its place and gets the new level, while the framing paths are added at the
    // end. The entry for old is untouched.
    EXPECT_EQ(generator.GetExcludedPaths().Entries(),
              (std::vector<ExcludedPaths::Entry>{{"old", 1}, {"a1", 3}, {"s1", 3}, {"e1", 3}}));

    // Nobody else holds the chunk assets, yet they survive unloading: a revive copies the
    // current chunk again later.
    engine::Resources::UnloadUnusedAssets();
    for (const auto& chunk : chunks) {
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->GetChunkGroup(), ChunkGroup::A);
    }
}

TEST_F(LevelSelectionTest, PathsWithoutAChunkAssetLoadAsNone) {
    // Group C and type Bonus differ from the defaults of ChunkShape, so a loader that ignored the
    // file's content would be noticed.
    WriteChunk("a1", ChunkGroup::C, ChunkType::Bonus);
    const auto chunks = generator.ChunksByPaths({"a1", "missing"});
    // A path that fails to load keeps its slot as an empty entry, so results still line up with
    // the paths by index.
    ASSERT_EQ(chunks.size(), 2u);
    ASSERT_TRUE(chunks[0]);
    EXPECT_EQ(chunks[0]->GetChunkGroup(), ChunkGroup::C);
    EXPECT_EQ(chunks[0]->GetChunkType(), ChunkType::Bonus);
    EXPECT_FALSE(chunks[1]);
}

TEST_F(LevelSelectionTest, DisabledChunksLeaveEveryGroupUntilTheGameCloses) {
    generator.allChunks.clear();
    for (int i = 0; i < 50; ++i) {
        generator.allChunks.push_back("c" + std::to_string(i));
    }
    generator.chunkPathsByGroups = {{ChunkGroup::A, {"c0", "c3", "c5", "c3"}},
                                    {ChunkGroup::B, {"c3", "c49"}}};
    const auto original = generator.chunkPathsByGroups;

    // No remote value: nothing removed, nothing cached.
    EXPECT_EQ(generator.ChunkPathsByGroups(), original);

    // Here 3 names allChunks[3], which is c3, and it goes from both groups, including its second
    // entry in A. The other parts remove nothing: x is no number, 99 is past the 50 chunks, -1 is
    // negative, and 0 leaves c0 in place.
    TavKit::GameConfig().disabled_chunks = "3, x,0,99,-1";
    const auto& groups = generator.ChunkPathsByGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].paths, (Paths{"c0", "c5"}));
    EXPECT_EQ(groups[1].paths, (Paths{"c49"}));

    // Cached: a later remote value is not seen until Initialize.
    TavKit::GameConfig().disabled_chunks = "5";
    EXPECT_EQ(generator.ChunkPathsByGroups()[0].paths, (Paths{"c0", "c5"}));
    generator.Initialize();
    // Removals add up: c5 goes now, and c3 does not return although the new value no longer names
    // it.
    EXPECT_EQ(generator.ChunkPathsByGroups()[0].paths, Paths{"c0"});
    // The removal lasts even when the remote value goes away.
    TavKit::GameConfig().disabled_chunks.reset();
    generator.Initialize();
    EXPECT_EQ(generator.ChunkPathsByGroups()[0].paths, Paths{"c0"});
}

}  // namespace
}  // namespace game::test
