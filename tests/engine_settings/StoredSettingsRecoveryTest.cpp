/*
 * Checks what opening a settings store does when the file at its path is damaged, empty or cannot
 * be opened at all. Helpers write a bad file at the fixture's store path; a parameterized test
 * then opens it, expects the old bytes under a "settings.db.damaged-" name in the same folder, and
 * reopens the replacement to see that it kept its data. The other tests cover repeated damage, an
 * empty file and the fallback to memory. Messages collected in the fixture's log count as results
 * too.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/settings/StoredSettings.h"
#include "support/CaseName.h"

namespace {
namespace fs = std::filesystem;
using engine::StoredSettings;
using settings_test::SettingsTest;

// With 100 value bytes per key this makes at least 200,000 bytes, far past the 16,384 that the
// overwritten page case needs.
constexpr int FILLED_KEYS = 2000;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The seed is fixed, so equal sizes give equal bytes and a failing case can be repeated.
std::string RandomBytes(std::size_t size) {
    std::mt19937 random(42);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

// A store of many pages, closed cleanly (no WAL left).
void FillStore(const fs::path& file) {
    auto store = StoredSettings::Open(file);
    for (int i = 0; i < FILLED_KEYS; ++i) {
        store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
}

// sqlite3_open creates a file that is not there, so the cases using this get a valid database
// whose settings table is the only thing wrong.
void ExecSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A set-aside database and its "-wal" and "-shm" files share the prefix, so all of them are
// listed. Sorting puts the database first, because its name is the beginning of the other two.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.damaged-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); }},
        {"truncated to half",
         [](const fs::path& f) {
             FillStore(f);
             // The header survives this cut, so the start of the file still looks like a sound
             // database.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"truncated inside the header",
         [](const fs::path& f) {
             FillStore(f);
             // An SQLite header is 100 bytes long; 50 leaves its opening signature but not the
             // rest.
             fs::resize_file(f, 50);
         }},
        {"a page overwritten",
         [](const fs::path& f) {
             FillStore(f);
             std::string bytes = ReadBytes(f);
             // Replaces bytes 12288 to 16383 and keeps the length, so neither the header nor the
             // file size gives the damage away.
             bytes.replace(3 * 4096, 4096, RandomBytes(4096));
             WriteBytes(f, bytes);
         }},
        {"someone else's settings table",
         [](const fs::path& f) { ExecSql(f, "CREATE TABLE settings(name TEXT, data BLOB)"); }},
        {"an extra settings column",
         [](const fs::path& f) {
             // The three leading columns are followed by one that is NOT NULL without a default,
             // so an insert naming just those three would fail.
             ExecSql(f,
                     "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value,"
                     " owner TEXT NOT NULL)");
         }},
        {"garbage with wal and shm",
         [](const fs::path& f) {
             // SQLite finds these two by the database's name. Left behind, they would be taken for
             // the files of the new store at the same path.
             WriteBytes(f, RandomBytes(8192));
             WriteBytes(fs::path(f.string() + "-wal"), RandomBytes(4096));
             WriteBytes(fs::path(f.string() + "-shm"), RandomBytes(4096));
         }},
    };
    return cases;
}

class DamagedStoreTest : public SettingsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsSetAsideAndAFreshStoreStarts) {
    GetParam().damage(storePath);
    // Both facts are taken before Open, which moves the damaged file away and puts a new one under
    // its name.
    const std::string damagedBytes = ReadBytes(storePath);
    const bool hadWal = fs::exists(storePath.string() + "-wal");

    {
        auto store = StoredSettings::Open(storePath);
        ASSERT_FALSE(store->IsInMemory());
        // FillStore wrote "key0", so its absence shows that the store starts empty rather than
        // with rescued rows.
        EXPECT_FALSE(store->HasKey("key0"));
        store->SetInt("fresh", 5);
    }

    const std::vector<fs::path> aside = SetAsideFiles(dir);
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(ReadBytes(aside.front()) == damagedBytes) << "the set-aside file was changed";
    if (hadWal) {
        EXPECT_TRUE(fs::exists(aside.front().string() + "-wal"));
        EXPECT_TRUE(fs::exists(aside.front().string() + "-shm"));
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(aside.front().string()), std::string::npos) << log.errors[0];

    auto reopened = StoredSettings::Open(storePath);
    EXPECT_EQ(reopened->GetInt("fresh"), 5);
    // A second start finds a sound store: nothing more is set aside and no error is added.
    EXPECT_EQ(SetAsideFiles(dir).size(), aside.size());
    EXPECT_EQ(log.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(DamageCases()),
                         testing_support::CaseName());

TEST_F(SettingsTest, EachDamagedStoreGetsItsOwnName) {
    for (int i = 0; i < 3; ++i) {
        // Each pass overwrites the fresh store of the pass before with 1000, 1001 or 1002 bytes.
        // The lengths tell the files apart, so a reused name would show as a missing size.
        WriteBytes(storePath, RandomBytes(1000 + i));
        EXPECT_FALSE(StoredSettings::Open(storePath)->IsInMemory());
    }
    const std::vector<fs::path> aside = SetAsideFiles(dir);
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::size_t> sizes;
    for (const fs::path& file : aside) {
        sizes.push_back(fs::file_size(file));
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1000, 1001, 1002}));
}

// SQLite opens an empty file as a new store; the player is told that the old one held nothing.
TEST_F(SettingsTest, AnEmptyStoreIsSaidAndStartsAfresh) {
    WriteBytes(storePath, "");
    auto store = StoredSettings::Open(storePath);
    EXPECT_FALSE(store->IsInMemory());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(storePath.string() + " is empty"), std::string::npos)
        << log.warnings[0];
    store->SetInt("last_completed_level", 3);
    store.reset();
    // The store it became is not empty, and says nothing the next time.
    EXPECT_EQ(StoredSettings::Open(storePath)->GetInt("last_completed_level"), 3);
    EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(SettingsTest, UnopenablePathFallsBackToMemory) {
    const fs::path aFile = dir / "a-file";
    WriteBytes(aFile, "not a folder");
    const fs::path aFolder = dir / "a-folder";
    fs::create_directory(aFolder);
    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"folder is a file", aFile / "settings.db"},
        {"below a file", aFile / "deeper" / "settings.db"},
        {"store is a folder", aFolder},
        {"empty path", fs::path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below is the one error of this path.
        log.errors.clear();
        auto store = StoredSettings::Open(c.path);
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_EQ(store->File(), c.path);
        EXPECT_EQ(log.errors.size(), 1u);
        store->SetString("still", "works");
        EXPECT_EQ(store->GetString("still"), "works");
    }
    // The fallback must leave whatever stood in the way as it was, neither replaced nor set aside.
    EXPECT_EQ(ReadBytes(aFile), "not a folder");
    EXPECT_TRUE(fs::is_directory(aFolder));
    EXPECT_TRUE(fs::is_empty(aFolder));
}

}  // namespace
