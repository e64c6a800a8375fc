/*
 * Checks how Generator reads and writes its level lists as text and in the settings store. One
 * group of tests covers pregenerated levels, parsed from chunk indices and then cached; another
 * covers the excluded paths, kept in one string; a third covers the chunks saved for one level
 * number, spread over numbered keys. The last test covers the conversion of asset file paths to
 * resource paths. The fixture gives each test a fresh in-memory store and generator, so nothing
 * carries over between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/StoredSettings.h"
#include "game/levels/Generator.h"

namespace game {
namespace {

using Paths = std::vector<std::string>;

// A catalogue with allChunks "c0" .. "c<count-1>" and its own pregenerated list [[p1], [p2]].
class StoredLevelListsTest : public ::testing::Test {
  protected:
    StoredLevelListsTest() : settings(engine::StoredSettings::OpenInMemory()) {
        engine::StoredSettings::SetCurrent(settings.get());
        SetChunkCount(10);
        generator.pregeneratedChunksPaths = {{{"p1"}}, {{"p2"}}};
    }
    // The current pointer is cleared here because the store it refers to is destroyed right after
    // this body.
    ~StoredLevelListsTest() override { engine::StoredSettings::SetCurrent(nullptr); }

    void SetChunkCount(int count) {
        generator.allChunks.clear();
        for (int i = 0; i < count; ++i) {
            generator.allChunks.push_back("c" + std::to_string(i));
        }
    }

    // Reduces levels to plain string lists, which can be compared with the expected literals.
    static std::vector<Paths> Levels(const std::vector<PregeneratedChunksPaths>& levels) {
        std::vector<Paths> result;
        for (const auto& level : levels) {
            result.push_back(level.paths);
        }
        return result;
    }

    std::unique_ptr<engine::StoredSettings> settings;
    Generator generator;
};

TEST_F(StoredLevelListsTest, PregeneratedTextSkipsInvalidPiecesAndEmptyLevels) {
    struct Case {
        const char* text;
        int chunkCount;
        std::vector<Paths> expected;
    };
    // Semicolons separate levels and commas separate indices into allChunks. Blanks around a
    // number and a leading plus are accepted. Dropped are words, negatives, indices past the end
    // (999 of 10), two numbers in one piece ("1 2") and numbers too large for an int. A level left
    // with no index disappears.
    const Case cases[] = {
        {"12,3;7;40", 50, {{"c12", "c3"}, {"c7"}, {"c40"}}},
        {"5;;7", 8, {{"c5"}, {"c7"}}},
        {"2,x,-1,999;3", 10, {{"c2"}, {"c3"}}},
        {" 4 ,+1;\t2\n", 10, {{"c4", "c1"}, {"c2"}}},
        {"1 2;99999999999;3", 10, {{"c3"}}},
        {"x;;-3", 10, {{"p1"}, {"p2"}}},  // nothing valid: the asset's own list
        {"", 10, {{"p1"}, {"p2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetChunkCount(c.chunkCount);
        // Initialize drops the cached levels; without it each later case would get the first
        // case's result.
        generator.Initialize();
        EXPECT_EQ(Levels(generator.GetPregeneratedChunkPaths(std::string(c.text))), c.expected);
    }
}

TEST_F(StoredLevelListsTest, PregeneratedLevelsAreCachedOnlyOnceATextWasRead) {
    // Without a text the asset's list is used but not kept: a later text still counts.
    EXPECT_EQ(Levels(generator.GetPregeneratedChunkPaths(std::nullopt)),
              (std::vector<Paths>{{"p1"}, {"p2"}}));
    EXPECT_EQ(Levels(generator.GetPregeneratedChunkPaths(std::string("1"))),
              (std::vector<Paths>{{"c1"}}));
    // The levels from "1" are cached by now, so a different text, or none as in the next check,
    // changes nothing.
    EXPECT_EQ(Levels(generator.GetPregeneratedChunkPaths(std::string("2"))),
              (std::vector<Paths>{{"c1"}}));
    EXPECT_EQ(Levels(generator.GetPregeneratedChunkPaths(std::nullopt)),
              (std::vector<Paths>{{"c1"}}));

    // A text with nothing valid caches the asset's list.
    generator.Initialize();
    // This text counts as read although no index in it is valid, so the "3" that follows comes too
    // late.
    generator.GetPregeneratedChunkPaths(std::string("bad"));
    EXPECT_EQ(Levels(generator.GetPregeneratedChunkPaths(std::string("3"))),
              (std::vector<Paths>{{"p1"}, {"p2"}}));
}

TEST_F(StoredLevelListsTest, PregeneratedLevelsStringUsesIndicesInAllChunks) {
    SetChunkCount(20);
    generator.pregeneratedChunksPaths = {{{"c12", "c3"}}, {{"c7"}}};
    EXPECT_EQ(generator.PregeneratedLevelsString(), "12,3;7");
    // A path outside the catalogue is written as -1, which keeps its place in the text but is
    // skipped when the text is parsed.
    generator.pregeneratedChunksPaths = {{{"c1", "missing"}}};
    EXPECT_EQ(generator.PregeneratedLevelsString(), "1,-1");
    // Nothing is asserted about the log output; the call only has to complete.
    generator.LogPregeneratedLevelsString();
}

TEST_F(StoredLevelListsTest, ExcludedPathsRoundTripInOrder) {
    EXPECT_EQ(generator.GetExcludedPaths().Count(), 0u);

    ExcludedPaths paths;
    paths.Set("Q", 5);
    paths.Set("P", 4);
    paths.Set("Q", 6);  // overwritten in place
    generator.SetExcludedPaths(paths);
    // Each entry is written as path, comma, number, semicolon. Q stays ahead of P because the
    // second Set changed its number without moving it.
    EXPECT_EQ(settings->GetString(Generator::EXCLUDED_LEVEL_PATHS), "Q,6;P,4;");
    EXPECT_EQ(generator.GetExcludedPaths(), paths);

    generator.SetExcludedPaths({});
    // The fallback would be returned if the key were missing, so saving an empty list has to write
    // the key, not remove it.
    EXPECT_EQ(settings->GetString(Generator::EXCLUDED_LEVEL_PATHS, "absent"), "");
}

TEST_F(StoredLevelListsTest, ExcludedPathsReaderPassesOverMalformedEntries) {
    // Passed over are an entry without a comma, one whose number does not parse, and one with
    // three fields. The second P is ignored too: when reading, the first entry for a path wins,
    // unlike Set, where the last one does.
    settings->SetString(Generator::EXCLUDED_LEVEL_PATHS, "P,4;bad;Q,x;R,6,7;S,8;P,9;");
    const ExcludedPaths paths = generator.GetExcludedPaths();
    EXPECT_EQ(paths.Entries(), (std::vector<ExcludedPaths::Entry>{{"P", 4}, {"S", 8}}));
}

TEST_F(StoredLevelListsTest, ExcludedPathsStayInOrderThroughOverwritesAndFiltering) {
    ExcludedPaths paths;
    for (int i = 0; i < 1000; ++i) {
        paths.Set("p" + std::to_string(i), i);
    }
    // Removing the even numbers shifts the survivors: p1 moves from second place to first. A
    // lookup that still used the old positions would make the overwrite below hit the wrong entry.
    paths.KeepIf([](const ExcludedPaths::Entry& entry) { return entry.second % 2 == 1; });
    EXPECT_EQ(paths.Count(), 500u);
    EXPECT_FALSE(paths.Contains("p0"));
    EXPECT_TRUE(paths.Contains("p999"));
    // After filtering, an overwrite still lands on its own entry and a new path goes last.
    paths.Set("p1", 7);
    paths.Set("p0", 3);
    EXPECT_EQ(paths.Entries().front(), (ExcludedPaths::Entry{"p1", 7}));
    EXPECT_EQ(paths.Entries().back(), (ExcludedPaths::Entry{"p0", 3}));
    EXPECT_EQ(paths.Count(), 501u);
}

TEST_F(StoredLevelListsTest, SavedChoiceIsKeptPerLevelNumber) {
    // Each chunk gets its own key, numbered from 0 in list order, and the level number is stored
    // beside them. A request for another level, such as 10, yields no choice.
    generator.SaveLevels({"c1", "c2", "c3"}, 9);
    EXPECT_EQ(settings->GetString("chunk_key_0"), "c1");
    EXPECT_EQ(settings->GetString("chunk_key_2"), "c3");
    EXPECT_EQ(settings->GetInt("last_saved_level"), 9);

    EXPECT_EQ(generator.GetSavedChunks(9), (Paths{"c1", "c2", "c3"}));
    EXPECT_EQ(generator.GetSavedChunks(10), std::nullopt);

    generator.ClearSavedChunks();
    for (const char* key : {"chunk_key_0", "chunk_key_1", "chunk_key_2", "last_saved_level"}) {
        EXPECT_FALSE(settings->HasKey(key)) << key;
    }
    // Nothing saved reads as an empty choice for level 0 (the default level number).
    EXPECT_EQ(generator.GetSavedChunks(0), Paths{});
}

TEST_F(StoredLevelListsTest, SavedChoiceWithAPathNoLongerInTheCatalogueIsDiscarded) {
    // One unknown path rejects the whole choice, although c1 and c3 are still in the catalogue.
    generator.SaveLevels({"c1", "gone", "c3"}, 4);
    EXPECT_EQ(generator.GetSavedChunks(4), std::nullopt);
}

TEST_F(StoredLevelListsTest, ClearingStopsAtTheFirstGap) {
    generator.SaveLevels({"c1", "c2"}, 3);
    // Key 2 is missing, so clearing removes keys 0 and 1 and never reaches key 3. The level number
    // is removed regardless.
    settings->SetString("chunk_key_3", "c3");
    generator.ClearSavedChunks();
    EXPECT_FALSE(settings->HasKey("chunk_key_0"));
    EXPECT_FALSE(settings->HasKey("last_saved_level"));
    EXPECT_TRUE(settings->HasKey("chunk_key_3"));
}

TEST_F(StoredLevelListsTest, AssetFilePathsBecomeResourcePaths) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // The prefix is removed wherever it occurs, and the ".prefab.json" ending is dropped. The last
    // case shows there is only one pass: cutting out the middle joins "Assets/Resour" and "ces/y"
    // into a new prefix, which stays.
    for (const Case& c : {Case{"Assets/Resources/Chunks/a/house.prefab.json", "Chunks/a/house"},
                          Case{"Chunks/b", "Chunks/b"},
                          Case{"Assets/Resources/Assets/Resources/x.prefab.json", "x"},
                          Case{"Assets/ResourAssets/Resources/ces/y", "Assets/Resources/y"}}) {
        EXPECT_EQ(Generator::RemovePrePathFromPath(c.path), c.expected);
    }
    Paths paths{"Assets/Resources/A.prefab.json", "B"};
    // The list version rewrites its argument in place.
    Generator::RemovePrePathFromPaths(paths);
    EXPECT_EQ(paths, (Paths{"A", "B"}));
}

}  // namespace
}  // namespace game
