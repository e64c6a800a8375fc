/*
 * Checks the ordinary behaviour of the settings store: values of three types are written,
 * replaced, deleted and read back, mostly after closing and reopening the file. A store is closed
 * by letting it go out of scope, so the inner blocks mark where one session ends and the next
 * begins. Several tests finish by checking that no error was logged, which catches failures that
 * the returned values would not show. The rest covers the current-store pointer, in-memory stores
 * and the list of keys.
 */
#include "engine/settings/StoredSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"

namespace {
using engine::StoredSettings;
using settings_test::SettingsTest;

// The length is given because building from the literal alone would stop at the NUL and keep just
// "line". It is 4 + 1 + 9 = 14 bytes.
const std::string TEXT_WITH_NUL("line\0after nul", 14);

TEST_F(SettingsTest, ValuesSurviveClosingAndReopening) {
    {
        auto store = StoredSettings::Open(storePath);
        ASSERT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->File(), storePath);
        store->SetInt("min", std::numeric_limits<int>::min());
        store->SetInt("max", std::numeric_limits<int>::max());
        store->SetInt("overwritten", 1);
        store->SetInt("overwritten", 2);
        store->SetFloat("float", 0.1f);
        store->SetFloat("infinity", -std::numeric_limits<float>::infinity());
        // SQLite turns a bound NaN into NULL, so this value needs care to come back as NaN and not
        // as the default of 5 asked for below.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("empty", "");
        store->SetString("text", TEXT_WITH_NUL);
        store->SetString("unicode", "Ünïcödé ✓");
    }
    auto store = StoredSettings::Open(storePath);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetInt("overwritten"), 2);
    // Exact comparison is right here: a float widened to double and narrowed again is unchanged.
    EXPECT_EQ(store->GetFloat("float"), 0.1f);
    EXPECT_EQ(store->GetFloat("infinity"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 5)));
    EXPECT_TRUE(store->HasKey("empty"));
    // A stored empty string is a value, not a missing key, so the default must not appear.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("text"), TEXT_WITH_NUL);
    EXPECT_EQ(store->GetString("unicode"), "Ünïcödé ✓");
    EXPECT_TRUE(log.errors.empty());
}

// Each row stores one type under the same key, replacing the previous row's type; only a read
// of the stored type sees the value, the others give their default.
TEST_F(SettingsTest, ReadingAnotherTypeGivesTheDefault) {
    struct Case {
        const char* name;
        std::function<void(StoredSettings&)> set;
        int expectedInt;
        float expectedFloat;
        std::string expectedString;
    };
    // The rows run in order against one store. The float row stores 7, yet GetInt gives -1, so
    // numbers are not converted between types. The last row stores 0 while the default is -1,
    // which tells a stored zero from a missing key.
    const std::vector<Case> cases = {
        {"missing", [](StoredSettings&) {}, -1, -1.5f, "default"},
        {"int", [](StoredSettings& s) { s.SetInt("key", 7); }, 7, -1.5f, "default"},
        {"float", [](StoredSettings& s) { s.SetFloat("key", 7); }, -1, 7, "default"},
        {"string", [](StoredSettings& s) { s.SetString("key", "7"); }, -1, -1.5f, "7"},
        {"int again", [](StoredSettings& s) { s.SetInt("key", 0); }, 0, -1.5f, "default"},
    };
    auto store = StoredSettings::Open(storePath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*store);
        EXPECT_EQ(store->GetInt("key", -1), c.expectedInt);
        EXPECT_EQ(store->GetFloat("key", -1.5f), c.expectedFloat);
        EXPECT_EQ(store->GetString("key", "default"), c.expectedString);
    }
    // Without a default argument, a missing key gives 0, 0 and an empty string.
    EXPECT_EQ(store->GetInt("never set"), 0);
    EXPECT_EQ(store->GetFloat("never set"), 0);
    EXPECT_EQ(store->GetString("never set"), "");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllLast) {
    {
        auto store = StoredSettings::Open(storePath);
        store->SetInt("a", 1);
        store->SetFloat("b", 2);
        store->SetString("c", "3");
        store->DeleteKey("b");
        // Deleting a key that does not exist changes nothing and must not be logged as an error.
        store->DeleteKey("never set");
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", 9), 9);
    }
    {
        auto store = StoredSettings::Open(storePath);
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        // Written after DeleteAll in the same session, so it has to survive the clearing when the
        // store is reopened.
        store->SetInt("after", 4);
    }
    auto store = StoredSettings::Open(storePath);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
    EXPECT_TRUE(log.errors.empty());
}

// Keys are data: quotes, SQL, wildcards and bytes after a NUL must neither break a statement
// nor collide with another key.
TEST_F(SettingsTest, AnyStringIsItsOwnKey) {
    // The empty string is a key like the others. "a" and "a" followed by NUL and "b" would become
    // the same key if the length were lost, and "%" and "_" would match other keys if LIKE were
    // used.
    const std::vector<std::string> keys = {
        "",
        "a",
        std::string("a\0b", 3),
        "it's",
        "\"quoted\"",
        "x'); DROP TABLE settings; --",
        "%",
        "_",
        "ключ ✓ 🎲",
        std::string(10000, 'k'),
    };
    {
        auto store = StoredSettings::Open(storePath);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The value is the key's position, so a collision shows up as a wrong number: cutting
            // the third key at its NUL would make "a" read 2 instead of 1.
            store->SetInt(keys[i], static_cast<int>(i));
        }
    }
    auto store = StoredSettings::Open(storePath);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i));
    }
    store->DeleteKey("a");
    EXPECT_EQ(store->GetInt(std::string("a\0b", 3), -1), 2);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(SettingsTest, CurrentStoreIsTheOneSetOrAnInMemoryStore) {
    // Null selects the in-memory fallback, whatever an earlier test in this process left as
    // current.
    StoredSettings::SetCurrent(nullptr);
    EXPECT_TRUE(StoredSettings::Current().IsInMemory());
    StoredSettings::Current().SetInt("fallback", 3);
    EXPECT_EQ(StoredSettings::Current().GetInt("fallback"), 3);
    {
        auto store = StoredSettings::Open(storePath);
        // The pointer is borrowed: the unique owner is still the local variable, and the store is
        // destroyed at the end of this block.
        StoredSettings::SetCurrent(store.get());
        EXPECT_EQ(&StoredSettings::Current(), store.get());
    }
    // The destroyed store must not be left behind as current.
    EXPECT_TRUE(StoredSettings::Current().IsInMemory());
    // The same fallback store is used again, with its value intact, after a file store has been
    // current in between.
    EXPECT_EQ(StoredSettings::Current().GetInt("fallback"), 3);
}

TEST_F(SettingsTest, InMemoryStoreKeepsValuesButNoFile) {
    auto store = StoredSettings::OpenInMemory();
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(store->File().empty());
    store->SetString("key", "value");
    EXPECT_EQ(store->GetString("key"), "value");
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace

TEST(StoredSettingsKeys, ListsEveryKeyOnce) {
    auto store = engine::StoredSettings::OpenInMemory();
    store->SetInt("b", 1);
    store->SetString("a", "x");
    // Setting "b" again with another type replaces the entry, so it is listed once.
    store->SetFloat("b", 2.0f);
    store->SetInt("c", 3);
    store->DeleteKey("c");
    // Sorted by name, not by time of writing: "b" was set first.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
}
