#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/assets/Resources.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/common/Prefabs.h"

namespace game::test {
namespace {

using Grid = std::vector<std::vector<engine::Handle<ObjectPart>>>;

// Puts hooks in place for one test and the previous ones back afterwards.
class HooksScope {
  public:
    // SetAuthoringHooks hands back the set it replaces, so installing and remembering are one
    // step.
    explicit HooksScope(PrefabAuthoringHooks hooks)
        : previous(Prefabs::SetAuthoringHooks(std::move(hooks))) {}
    // Nested scopes must end in reverse order, as locals do; otherwise an inner scope's hooks
    // would be put back after their owner is gone.
    ~HooksScope() { Prefabs::SetAuthoringHooks(std::move(previous)); }
    // A copy would put the previous hooks back a second time, at the end of its own life.
    HooksScope(const HooksScope&) = delete;
    HooksScope& operator=(const HooksScope&) = delete;

  private:
    PrefabAuthoringHooks previous;
};

// Records every save the chunk asks for.
class ChunkAuthoringTest : public BoardTest {
  protected:
    // Only savePrefab is set; the path hook stays empty. The lambda holds the fixture's address,
    // so it must not outlive the fixture.
    PrefabAuthoringHooks Recorder() {
        PrefabAuthoringHooks hooks;
        hooks.savePrefab = [this](const engine::SceneObject& obj) { saved.push_back(&obj); };
        return hooks;
    }

    // Declared before the hooks, and so destroyed after them: the recorder is uninstalled while
    // the vector it writes to still exists. The pointers are only compared by address.
    std::vector<const engine::SceneObject*> saved;
    HooksScope hooks{Recorder()};
};

// Outer index is the column, inner the row from the bottom: slot (0, 0) holds the part whose home
// is (1, 0), and slot (0, 1) the part from (2, 1).
const Arrangement SCRAMBLED_3_BY_2 = {{{1, 0}, {2, 1}}, {{0, 0}, {0, 1}}, {{2, 0}, {1, 1}}};

TEST_F(ChunkAuthoringTest, ResizeOfAnEmptyGridCopiesTheStartingArrangement) {
    const ChunkShape shapes[] = {{.columns = 1, .rows = 1},
                                 {.columns = 3, .rows = 2, .start = SCRAMBLED_3_BY_2}};
    for (const ChunkShape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.columns) + " by " + std::to_string(shape.rows));
        const BuiltChunk built = BuildChunk(shape);
        Chunk& chunk = *built.chunk;
        // Whatever the size said, an empty grid takes the arrangement's.
        chunk.columns = 7;
        chunk.rows = 9;
        chunk.Resize();
        EXPECT_EQ(chunk.columns, shape.columns);
        EXPECT_EQ(chunk.rows, shape.rows);
        ASSERT_EQ(chunk.randomParts.size(), chunk.randomPartColumns.size());
        for (size_t c = 0; c < chunk.randomParts.size(); ++c) {
            // The handles themselves must match, column by column, so a scrambled start is copied
            // as it stands and not sorted into home slots.
            EXPECT_EQ(chunk.randomParts[c], chunk.randomPartColumns[c].parts) << "column " << c;
        }
    }
    EXPECT_TRUE(saved.empty()) << "Resize leaves saving to its caller";
}

TEST_F(ChunkAuthoringTest, ResizeKeepsTheEntriesThatStillFit) {
    struct Case {
        int columns;
        int rows;
    };
    // From 3 by 3: a column added, a row dropped, a column dropped with a row added, no change,
    // and everything removed.
    for (const Case& size : {Case{4, 3}, Case{3, 2}, Case{2, 4}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(size.columns) + " by " + std::to_string(size.rows));
        const BuiltChunk built = BuildChunk({.columns = 3, .rows = 3});
        Chunk& chunk = *built.chunk;
        // Fills the grid first. On an empty grid the second call would take the arrangement's size
        // and ignore the one asked for.
        chunk.Resize();
        const Grid old = chunk.randomParts;
        chunk.columns = size.columns;
        chunk.rows = size.rows;
        chunk.Resize();
        ASSERT_EQ(chunk.randomParts.size(), static_cast<size_t>(size.columns));
        for (size_t c = 0; c < chunk.randomParts.size(); ++c) {
            ASSERT_EQ(chunk.randomParts[c].size(), static_cast<size_t>(size.rows));
            for (size_t r = 0; r < chunk.randomParts[c].size(); ++r) {
                // Slots beyond the old 3 by 3 must be null. At 2 by 4, [1][2] keeps its part and
                // [1][3] is empty.
                const auto want = c < 3 && r < 3 ? old[c][r] : engine::Handle<ObjectPart>();
                EXPECT_EQ(chunk.randomParts[c][r], want) << "[" << c << "][" << r << "]";
            }
        }
        EXPECT_EQ(chunk.columns, size.columns);
        EXPECT_EQ(chunk.rows, size.rows);
    }
}

TEST_F(ChunkAuthoringTest, NegativeSizeIsRefusedAndTheGridStays) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    Chunk& chunk = *built.chunk;
    chunk.Resize();
    const Grid old = chunk.randomParts;
    chunk.rows = -1;
    EXPECT_THROW(chunk.Resize(), std::invalid_argument);
    // The size has to be checked before the grid is touched, or the throw would leave it half
    // changed.
    EXPECT_EQ(chunk.randomParts, old);
}

TEST_F(ChunkAuthoringTest, RecalculateTakesTheGridAsTheStartingArrangementAndSaves) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    Chunk& chunk = *built.chunk;
    chunk.Resize();
    // Makes the grid differ from the starting arrangement; otherwise the comparison below would
    // hold even if Recalculate copied nothing.
    std::swap(chunk.randomParts[0][0], chunk.randomParts[1][1]);
    const Grid grid = chunk.randomParts;
    chunk.Recalculate();
    ASSERT_EQ(chunk.randomPartColumns.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(chunk.randomPartColumns[c].parts, grid[c]) << "column " << c;
    }
    // Exactly one save, and of the chunk's own object.
    EXPECT_EQ(saved, std::vector<const engine::SceneObject*>{&chunk.Owner()});
}

TEST_F(ChunkAuthoringTest, RecalculateOnAGridSmallerThanItsSizeChangesAndSavesNothing) {
    for (const bool widen : {true, false}) {
        SCOPED_TRACE(widen ? "one column more" : "one row more");
        const BuiltChunk built =
            BuildChunk({.columns = 2, .rows = 2, .start = {{{1, 1}, {0, 1}}, {{1, 0}, {0, 0}}}});
        Chunk& chunk = *built.chunk;
        // The grid is now 2 by 2. Raising a size without another Resize leaves it one column or
        // row short, so index 2 does not exist.
        chunk.Resize();
        (widen ? chunk.columns : chunk.rows) += 1;
        const PartColumns before = chunk.randomPartColumns;
        EXPECT_THROW(chunk.Recalculate(), std::out_of_range);
        ASSERT_EQ(chunk.randomPartColumns.size(), before.size());
        for (size_t c = 0; c < before.size(); ++c) {
            // No column may have been overwritten before the missing entry was met.
            EXPECT_EQ(chunk.randomPartColumns[c].parts, before[c].parts);
        }
    }
    EXPECT_TRUE(saved.empty());
}

TEST_F(ChunkAuthoringTest, FillPointsEveryPartAtItsOwnRendererAndSaves) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    for (const auto& column : built.parts) {
        for (const auto& part : column) {
            // Cleared so that a correct renderer afterwards can only come from the command.
            part->partMeshRenderer = nullptr;
        }
    }
    // Parts put away for the moment are authored all the same.
    built.Part(1, 0)->Owner().SetActive(false);
    built.chunk->FillModulePartMeshRendererDebug();
    for (const auto& column : built.parts) {
        for (const auto& part : column) {
            EXPECT_EQ(part->partMeshRenderer, part->GetComponent<engine::MeshRenderer>())
                << part->Owner().Name();
        }
    }
    // One save for the whole chunk, not one for each of the four parts.
    EXPECT_EQ(saved, std::vector<const engine::SceneObject*>{&built.chunk->Owner()});
}

using PrefabsTest = BoardTest;

// Every file below a folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder, bool recursive) {
    // Keyed by path with the bytes as value, so comparing two results shows files added, removed
    // or changed.
    std::map<std::string, std::string> files;
    const auto add = [&](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = {std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
        }
    };
    // The content root is walked in full; for the working directory the caller asks for the top
    // level only.
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            add(entry);
        }
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            add(entry);
        }
    }
    return files;
}

TEST_F(PrefabsTest, InTheGameThereIsNoAssetPathAndSavingDoesNothing) {
    HooksScope none{{}};
    auto object = engine::SceneObject::Create("Chunk");
    EXPECT_EQ(Prefabs::PathByGameObject(*object), std::nullopt);

    // A content root of its own holding the chunk's file: nothing may be written there, nor
    // where the game runs.
    const char* tmp = std::getenv("PW_TEST_TMP");
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::path(tmp ? tmp : testing::TempDir()) /
                      ("authoring-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would otherwise mix into the snapshot.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Chunks");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read back.
    std::ofstream(root / "Chunks" / "Chunk.prefab.json") << R"({"root": {"name": "Chunk"}})";
    const auto previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    const auto contentBefore = FilesBelow(root, true);
    const auto here = std::filesystem::current_path();
    const auto hereBefore = FilesBelow(here, false);

    // Authoring commands run in the game still edit the chunk; they only store nothing.
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    Chunk& chunk = *built.chunk;
    chunk.Resize();
    // Gives Recalculate a real change to write, so the check further down shows the edit happened
    // without a save.
    std::swap(chunk.randomParts[0][0], chunk.randomParts[1][1]);
    const Grid grid = chunk.randomParts;
    for (const auto& column : built.parts) {
        for (const auto& part : column) {
            part->partMeshRenderer = nullptr;
        }
    }
    // Tries a direct save as well as the two commands that save on their own.
    Prefabs::SavePrefab(chunk.Owner());
    chunk.Recalculate();
    chunk.FillModulePartMeshRendererDebug();
    for (size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(chunk.randomPartColumns[c].parts, grid[c]) << "column " << c;
    }
    EXPECT_EQ(built.Part(0, 0)->partMeshRenderer,
              built.Part(0, 0)->GetComponent<engine::MeshRenderer>());

    EXPECT_EQ(FilesBelow(root, true), contentBefore) << "the content root changed";
    EXPECT_EQ(FilesBelow(here, false), hereBefore) << "a file appeared where the game runs";
    // The root is shared state: it goes back before the folder it points at is deleted.
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
}

TEST_F(PrefabsTest, InstalledHooksAnswerAndComeBackWhenReplaced) {
    std::vector<std::string> calls;
    // Both lambdas log into calls by reference, so the order of calls can be checked at the end.
    PrefabAuthoringHooks tool;
    tool.pathByGameObject = [&](const engine::SceneObject& object) {
        calls.push_back("path " + object.Name());
        return std::optional<std::string>("Assets/Resources/" + object.Name() + ".prefab.json");
    };
    tool.savePrefab = [&](const engine::SceneObject& object) {
        calls.push_back("save " + object.Name());
    };
    auto object = engine::SceneObject::Create("Apple");
    {
        // Installs a copy, leaving the local tool unchanged.
        HooksScope installed{tool};
        EXPECT_EQ(Prefabs::PathByGameObject(*object), "Assets/Resources/Apple.prefab.json");
        Prefabs::SavePrefab(*object);

        // Takes the hooks out while the scope is still open. The returned set must be the
        // installed one and still work when called by hand.
        PrefabAuthoringHooks replaced = Prefabs::SetAuthoringHooks({});
        EXPECT_EQ(Prefabs::PathByGameObject(*object), std::nullopt);
        ASSERT_TRUE(replaced.savePrefab);
        replaced.savePrefab(*object);
        Prefabs::SetAuthoringHooks(std::move(replaced));
    }
    // One path query and two saves, one through Prefabs and one on the returned hook. The query
    // made while no hooks were installed leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"path Apple", "save Apple", "save Apple"}));
}

}  // namespace
}  // namespace game::test
