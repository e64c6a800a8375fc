/*
 * Checks that StoredSettings keeps working, and loses nothing, when its SQLite file cannot be
 * written or is locked by another connection. For the read-only case a store is filled, its
 * permissions are taken away, and a child process without root's rights opens it and reports
 * failures through its exit status; the parent then confirms that the file is unchanged. The busy
 * cases hold a write lock while the store is changed, look at the pending writes, release the lock
 * and reopen the file to see what was stored.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "SettingsTestSupport.h"
#include "engine/settings/StoredSettings.h"
#include "support/SqliteWriteLock.h"

namespace {
namespace fs = std::filesystem;
using engine::StoredSettings;
using settings_test::SettingsTest;

// Used as both the user and the group id that a root child drops to.
constexpr uid_t NOBODY = 65534;

// Runs `body` in a child process that cannot write what the test made read-only: root writes
// through any permission, so a root test drops to an unprivileged user first. The child's
// exit status is the number of failed checks.
int RunUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first: once the user id is dropped, the process no longer has
        // the right to change its group. A child that is not root skips both calls.
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
            _exit(100);
        }
        engine::Log::SetSink({});  // the child's messages go to stderr, shown on failure
        // Unlike exit, _exit skips the exit handlers and static destructors copied from the
        // parent, so the child does not run the test program's own shutdown.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 200 stands for a child that did not exit by itself, such as one killed by a signal. Like the
    // 100 above, it is far from the at most four failures that CheckReadOnlyStore counts.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Runs in the child, where a failed EXPECT would not reach the parent's results, so failures are
// counted and returned instead. The expected values are the ones MakeStore wrote.
int CheckReadOnlyStore(const fs::path& file) {
    int failures = 0;
    auto store = StoredSettings::Open(file);
    failures += store->IsInMemory() ? 0 : 1;
    failures += store->GetInt("last_completed_level") == 7 ? 0 : 1;
    failures += store->GetString("name") == "kept" ? 0 : 1;
    // Played in memory: the run goes on with what it writes.
    store->SetInt("last_completed_level", 8);
    failures += store->GetInt("last_completed_level") == 8 ? 0 : 1;
    return failures;
}

// The store closes at the end of this function, so the file is complete before a test changes its
// permissions.
void MakeStore(const fs::path& file) {
    auto store = StoredSettings::Open(file);
    store->SetInt("last_completed_level", 7);
    store->SetString("name", "kept");
}

// Looks for a file that was renamed as damaged. A store that merely cannot be written is intact
// and must keep its name.
bool NothingSetAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// A scratch folder the unprivileged child can reach wherever the build tree is (a tree inside
// root's home folder is closed to other users).
class ReachableScratch {
  public:
    ReachableScratch() {
        std::string name = (fs::temp_directory_path() / "pw-unprivileged-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and name holds the real folder afterwards.
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder in " + name);
        }
        path = name;
        // mkdtemp makes a folder for its owner alone; read and search rights for the others let
        // the child in without letting it write.
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    // A copy would remove the same folder a second time, and too early for the other owner.
    ReachableScratch(const ReachableScratch&) = delete;
    ReachableScratch& operator=(const ReachableScratch&) = delete;
    ~ReachableScratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST_F(SettingsTest, StoreThatCannotBeWrittenIsPlayedInMemoryAndNeverMoved) {
    struct Case {
        const char* name;
        fs::perms filePerms;
        fs::perms folderPerms;
    };
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // In an open folder the child could rename the file even though it cannot write it, so this
    // case really tests that the store leaves it in place.
    const fs::perms openFolder = fs::perms::all;
    // The execute bits stay, since without them the child could not reach the file inside the
    // folder at all.
    const fs::perms closedFolder =
        readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const Case cases[] = {
        {"read-only file", readOnly, openFolder},
        {"read-only file in a read-only folder", readOnly, closedFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReachableScratch scratch;
        const fs::path folder = scratch.path / "store";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        const fs::path file = folder / "settings.db";
        MakeStore(file);
        fs::permissions(file, c.filePerms);
        fs::permissions(folder, c.folderPerms);

        EXPECT_EQ(RunUnprivileged([&] { return CheckReadOnlyStore(file); }), 0);

        // Write access to the folder is needed again for reopening the store, as SQLite puts its
        // journal beside the database, and for removing the scratch folder.
        fs::permissions(folder, fs::perms::all);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_TRUE(NothingSetAside(folder));
        fs::permissions(file, fs::perms::owner_all);
        auto reopened = StoredSettings::Open(file);
        EXPECT_FALSE(reopened->IsInMemory());
        // The child set the level to 8, but just in its memory, so the file still holds 7.
        EXPECT_EQ(reopened->GetInt("last_completed_level"), 7) << "the file was not changed";
        reopened.reset();
    }
}

TEST_F(SettingsTest, WritesToABusyStoreAreKeptInOrderAndWrittenWhenItIsFree) {
    auto store = StoredSettings::Open(storePath);
    store->SetInt("last_completed_level", 4);
    store->SetString("gone", "soon");
    {
        testing_support::WriteLock lock(storePath);
        store->SetInt("last_completed_level", 5);
        ASSERT_EQ(store->PendingWrites(), 1u) << "the busy write is kept";
        store->SetInt("last_completed_level", 6);
        store->DeleteKey("gone");
        store->SetString("name", "kept");
        // The lock is still held, so this retry writes nothing and must not drop anything: the
        // level, the deletion and the name make three pending writes.
        store->RetryPending();
        // The second write to the level replaced the first.
        EXPECT_EQ(store->PendingWrites(), 3u);
        // The game reads what it wrote.
        EXPECT_EQ(store->GetInt("last_completed_level"), 6);
        // The file still holds this key; the pending deletion hides it from reads.
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetString("gone", "none"), "none");
        EXPECT_EQ(store->GetString("name"), "kept");
        EXPECT_EQ(store->GetFloat("name", 2.0f), 2.0f) << "another type gives the default";
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"last_completed_level", "name"}));
    }
    // The lock ended with the block above, so the same call now gets through and empties the
    // queue.
    store->RetryPending();
    EXPECT_EQ(store->PendingWrites(), 0u);
    store.reset();

    auto reopened = StoredSettings::Open(storePath);
    EXPECT_EQ(reopened->GetInt("last_completed_level"), 6);
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetString("name"), "kept");
}

// Closing the store writes what is pending without a call to RetryPending. DeleteAll drops the
// queued coins_count and takes its place, and the level set after it makes two.
TEST_F(SettingsTest, PendingWritesAreStoredOnTheWayOut) {
    auto store = StoredSettings::Open(storePath);
    testing_support::WriteLock lock(storePath);
    store->SetInt("coins_count", 30);
    store->DeleteAll();
    store->SetInt("last_completed_level", 9);
    ASSERT_EQ(store->PendingWrites(), 2u) << "deleting everything replaced the write before";
    EXPECT_FALSE(store->HasKey("coins_count"));
    // Released before the store is closed, because the closing store needs the file to be
    // writable.
    lock.Release();
    store.reset();

    auto reopened = StoredSettings::Open(storePath);
    // The level survives because the writes ran in the order they were made; with the deletion
    // last, no key would be left.
    EXPECT_EQ(reopened->Keys(), std::vector<std::string>{"last_completed_level"});
    EXPECT_EQ(reopened->GetInt("last_completed_level"), 9);
}

}  // namespace
