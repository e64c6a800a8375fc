/*
 * Runs the authoring commands on copies of the built content and looks at what they save and
 * report. Each test takes its own copy, sends requests through Run, and compares either the bytes
 * of the folder before and after or the problems listed in the result. Saving and being free of
 * problems are separate answers: a chunk with gaps is still saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "tools/builder/Authoring.h"

namespace content::builder::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class AuthoringTest : public BuiltContentTest {
  protected:
    // The zero columns and rows stand for calls whose command is not Resize; Resize calls pass
    // both.
    AuthoringResult Run(const fs::path& dir, AuthoringCommand command, int columns = 0,
                        int rows = 0, std::string chunk = "Chunks/b/cat") {
        AuthoringRequest request;
        request.contentDir = dir;
        request.chunkPath = std::move(chunk);
        request.command = command;
        request.columns = columns;
        request.rows = rows;
        return RunAuthoring(request);
    }
};

// The built asset is what the commands would make of it: saving it again changes nothing.
TEST_F(AuthoringTest, CommandsOnABuiltChunkSaveTheSameBytes) {
    const fs::path dir = CopyOfBuilt("authoring-same");
    const auto before = Snapshot(dir);
    for (AuthoringCommand command :
         {AuthoringCommand::FillRenderers, AuthoringCommand::Recalculate}) {
        const AuthoringResult result = Run(dir, command);
        EXPECT_TRUE(result.saved) << result.error;
        EXPECT_TRUE(result.problems.empty());
    }
    // The cat is a 3 by 3 chunk, so this resize has nothing to change. The path also comes without
    // its leading Chunks folder here and must find the same chunk.
    EXPECT_TRUE(Run(dir, AuthoringCommand::Resize, 3, 3, "b/cat").saved);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps, file contents included,
    // on a mismatch.
    EXPECT_TRUE(Snapshot(dir) == before);
}

TEST_F(AuthoringTest, GrowingTheGridLeavesEmptySlotsThatTheCheckReports) {
    const fs::path dir = CopyOfBuilt("authoring-grow");
    // Going from 3 to 4 columns adds the column with index 3, whose first slot is the [3][0]
    // looked for below.
    ASSERT_TRUE(Run(dir, AuthoringCommand::Resize, 4, 3).saved);
    const AuthoringResult result = Run(dir, AuthoringCommand::Recalculate);
    EXPECT_TRUE(result.saved);
    EXPECT_THAT(result.problems, testing::Contains(HasSubstr("randomPartColumns[3][0] is empty")));

    // Shrinking back keeps the old entries: the chunk is whole again.
    ASSERT_TRUE(Run(dir, AuthoringCommand::Resize, 3, 3).saved);
    EXPECT_TRUE(Run(dir, AuthoringCommand::Recalculate).problems.empty());
}

TEST_F(AuthoringTest, ChunkThatDoesNotExistIsAnErrorAndNothingIsSaved) {
    const fs::path dir = CopyOfBuilt("authoring-missing");
    const auto before = Snapshot(dir);
    const AuthoringResult result =
        Run(dir, AuthoringCommand::FillRenderers, 0, 0, "Chunks/b/unicorn");
    EXPECT_FALSE(result.saved);
    EXPECT_THAT(result.error, HasSubstr("Chunks/b/unicorn"));
    // A size of zero columns is refused too; the one comparison below covers both failed commands.
    EXPECT_FALSE(Run(dir, AuthoringCommand::Resize, 0, 2).saved);
    EXPECT_TRUE(Snapshot(dir) == before);
}

}  // namespace
}  // namespace content::builder::test
