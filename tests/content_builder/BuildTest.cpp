/*
 * Builds puzzle content with the content builder and compares its report and files with what the
 * sources should give. The fixture builds the committed sources once; some tests read that shared
 * result directly, and those that change something first take a copy or a fresh folder. A second
 * build over a copy then shows what is kept, rewritten or removed, with file snapshots or reread
 * JSON as evidence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "BuilderFixture.h"
#include "SourcePaths.h"
#include "tools/builder/Check.h"

namespace content::builder::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class BuildTest : public BuiltContentTest {};

TEST_F(BuildTest, FreshBuildOfTheCommittedSourcesPassesTheCheck) {
    for (const auto& error : firstBuild.errors) {
        ADD_FAILURE() << error;
    }
    ASSERT_TRUE(firstBuild.ok);
    EXPECT_GT(firstBuild.puzzles, 0);
    // The shared folder held only sources and fonts before this build, so no output could already
    // match.
    EXPECT_EQ(firstBuild.files.unchanged, 0);
    const CheckReport report = CheckContent(built);
    for (const auto& problem : report.problems) {
        ADD_FAILURE() << problem;
    }
    EXPECT_EQ(report.chunks, firstBuild.puzzles + firstBuild.scenery);
}

TEST_F(BuildTest, RebuildOfUnchangedSourcesWritesNothingAndKeepsEveryByte) {
    const fs::path dir = CopyOfBuilt("rebuild");
    const auto before = Snapshot(dir);
    const BuildReport again = Build(dir);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.files.written, 0);
    EXPECT_EQ(again.files.removed, 0);
    // Both counts cover the same set of files, so each file written the first time must now be
    // counted as unchanged.
    EXPECT_EQ(again.files.unchanged, firstBuild.files.written);
    EXPECT_TRUE(Snapshot(dir) == before);
}

TEST_F(BuildTest, SourceTakenAwayLosesItsFilesAndOtherFilesStay) {
    const fs::path dir = CopyOfBuilt("removed");
    fs::remove(dir / "sources/b/frog.vox.txt");
    // A foreign file inside an output folder shows that cleaning up after the frog removes the
    // builder's own files and not whatever else lies there.
    std::ofstream(dir / "Chunks/b/notes.txt") << "someone else's file\n";
    const BuildReport again = Build(dir);
    ASSERT_TRUE(again.ok) << (again.errors.empty() ? "" : again.errors.front());
    EXPECT_FALSE(fs::exists(dir / "Chunks/b/frog.prefab.json"));
    EXPECT_FALSE(fs::exists(dir / "Meshes/b/frog"));
    EXPECT_TRUE(fs::exists(dir / "Chunks/b/notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "Chunks/b/cat.prefab.json"));
    EXPECT_GT(again.files.removed, 0);
    EXPECT_TRUE(CheckContent(dir).Ok());
}

TEST_F(BuildTest, FailedBuildNamesTheSourceAndWritesNothing) {
    const fs::path dir = FreshDir("failed");
    fs::copy(fs::path(PW_SOURCE_CONTENT_DIR) / "sources", dir / "sources",
             fs::copy_options::recursive);
    std::ifstream in(dir / "sources/a/apple.vox.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The searched text is 23 characters long: 13 for "background = " and 10 for "sky_meadow".
    // Should the apple lose that setting, find returns npos and replace throws, so the test cannot
    // pass on an unspoiled source.
    text.replace(text.find("background = sky_meadow"), 23, "background = sky_nowhere");
    std::ofstream(dir / "sources/a/apple.vox.txt") << text;

    const BuildReport report = Build(dir);
    EXPECT_FALSE(report.ok);
    ASSERT_FALSE(report.errors.empty());
    EXPECT_THAT(report.errors.front(), HasSubstr("apple.vox.txt"));
    EXPECT_THAT(report.errors.front(), HasSubstr("sky_nowhere"));
    // Snapshot leaves out the sources, so the copied inputs do not count as output.
    EXPECT_TRUE(Snapshot(dir).empty());
}

// Remote configuration names chunks by their index in allChunks.
TEST_F(BuildTest, CatalogueKeepsTheIndicesOfKnownChunks) {
    const fs::path dir = CopyOfBuilt("indices");
    auto catalogue = ReadJson(dir / "Generator.asset.json");
    auto& all = catalogue["fields"]["allChunks"];
    // Both names are copied out first, since the assignments below overwrite the elements. A
    // rebuild that ignored the existing catalogue would bring back the original order and fail.
    const std::string first = all[0], fifth = all[4];
    all[0] = fifth;
    all[4] = first;
    WriteJson(dir / "Generator.asset.json", catalogue);

    ASSERT_TRUE(Build(dir).ok);
    const auto rebuilt = ReadJson(dir / "Generator.asset.json")["fields"]["allChunks"];
    EXPECT_EQ(rebuilt[0], fifth);
    EXPECT_EQ(rebuilt[4], first);
    EXPECT_EQ(rebuilt.size(), all.size());
}

}  // namespace
}  // namespace content::builder::test
