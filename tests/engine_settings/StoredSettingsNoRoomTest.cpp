#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "SettingsTestSupport.h"
#include "engine/settings/StoredSettings.h"
#include "support/SqliteWriteLock.h"

namespace {
namespace fs = std::filesystem;
using engine::StoredSettings;
using settings_test::SettingsTest;

// A disk with no room, as a process sees it: files may not grow (RLIMIT_FSIZE, with the
// signal it raises ignored), so every write that extends one fails as on a full disk. Only
// the child forked for a case is limited; it can lift the limit again, as space that frees.
void NoRoom(bool on) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = on ? 0 : limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs `body` in a child; its exit status is the number of failed checks.
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        engine::Log::SetSink({});  // the child's messages go to stderr, shown on failure
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

constexpr const char* LEVEL = "last_completed_level";

// Progress survives a store that cannot take it for a while: the run reads what it wrote,
// and what was written reaches the store later (once there is room, or at the next start).
TEST_F(SettingsTest, ProgressIsKeptWhenTheStoreCannotTakeItForAWhile) {
    struct Case {
        const char* name;
        // Runs in a child with the store holding level 7; the failed checks.
        std::function<int(const fs::path&)> play;
        int storedAfterwards;  // the level the store holds at the next start
    };
    const Case cases[] = {
        {"the disk is full at the start",
         [](const fs::path& file) {
             NoRoom(true);
             auto store = StoredSettings::Open(file);
             int failures = store->GetInt(LEVEL) == 7 ? 0 : 1;  // read, not an empty store
             store->SetInt(LEVEL, 8);
             failures += store->GetInt(LEVEL) == 8 ? 0 : 1;
             return failures;
         },
         7},
        {"the disk fills during play and frees again",
         [](const fs::path& file) {
             auto store = StoredSettings::Open(file);
             NoRoom(true);
             int failures = 0;
             for (int level = 8; level <= 12; ++level) {
                 store->SetInt(LEVEL, level);
                 store->SetString("name", std::string(2000, 'x') + std::to_string(level));
                 store->RetryPending();
                 failures += store->GetInt(LEVEL) == level ? 0 : 1;  // no level replays
             }
             failures += store->PendingWrites() == 2 ? 0 : 1;
             NoRoom(false);
             store->SetInt(LEVEL, 13);  // stored with the kept ones behind nothing
             failures += store->PendingWrites() == 0 ? 0 : 1;
             return failures;
         },
         13},
        {"the disk is full until the game quits",
         [](const fs::path& file) {
             auto store = StoredSettings::Open(file);
             NoRoom(true);
             store->SetInt(LEVEL, 8);
             return store->GetInt(LEVEL) == 8 ? 0 : 1;
         },
         7},
        {"the store is locked by another process until the game quits",
         [](const fs::path& file) {
             auto store = StoredSettings::Open(file);
             store->SetFinalBusyWait(50);
             testing_support::WriteLock lock(file);
             for (int level = 8; level <= 10; ++level) {
                 store->SetInt(LEVEL, level);
                 store->SetString(std::string("key\0") + std::to_string(level), "value");
             }
             store->DeleteKey("gone");
             int failures = store->GetInt(LEVEL) == 10 ? 0 : 1;
             store.reset();  // kept in the side file
             failures += fs::exists(StoredSettings::SideFile(file)) ? 0 : 1;
             return failures;
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto store = StoredSettings::Open(storePath);
            store->SetInt(LEVEL, 7);
            store->SetString("gone", "soon");
        }
        EXPECT_EQ(InChild([&] { return c.play(storePath); }), 0);
        auto next = StoredSettings::Open(storePath);
        EXPECT_FALSE(next->IsInMemory());
        EXPECT_EQ(next->GetInt(LEVEL), c.storedAfterwards);
        EXPECT_FALSE(fs::exists(StoredSettings::SideFile(storePath))) << "applied and removed";
        next.reset();
        EXPECT_EQ(StoredSettings::Open(storePath)->GetInt(LEVEL), c.storedAfterwards)
            << "in the store itself";
    }
}

TEST_F(SettingsTest, TheSideFileIsAppliedBeforeAnythingElseAndKeepsEveryByte) {
    const std::string key("key\0with nul", 12);
    const std::string value("\xff\xfe value", 8);
    {
        auto store = StoredSettings::Open(storePath);
        store->SetInt("coins_count", 3);
        store->SetFinalBusyWait(0);
        testing_support::WriteLock lock(storePath);
        store->SetString(key, value);
        store->SetFloat("volume", 0.25f);
        store->DeleteKey("coins_count");
        store.reset();
        ASSERT_TRUE(fs::exists(StoredSettings::SideFile(storePath)));
    }
    {
        // Still locked at the next start: the kept writes are read, not lost again.
        testing_support::WriteLock lock(storePath);
        auto store = StoredSettings::Open(storePath);
        EXPECT_EQ(store->GetString(key), value);
        EXPECT_FALSE(store->HasKey("coins_count"));
        store->SetInt("coins_count", 5);  // after the kept ones
        store->SetFinalBusyWait(0);
        store.reset();
        EXPECT_TRUE(fs::exists(StoredSettings::SideFile(storePath)));
    }
    auto store = StoredSettings::Open(storePath);
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_EQ(store->GetString(key), value);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetInt("coins_count"), 5);
    EXPECT_FALSE(fs::exists(StoredSettings::SideFile(storePath)));
}

}  // namespace
