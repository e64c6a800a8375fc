/*
 * Times single reads and writes of the settings store, for ints and strings, and sets the int
 * write against the same upsert made through SQLite directly. A benchmark opens a fresh database
 * in its own scratch folder and cycles through a fixed set of keys. In the write benchmarks the
 * first pass inserts the rows and later passes replace them. The read benchmarks fill the keys
 * before timing, so their lookups find a value.
 */
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include "ScratchDir.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"

namespace {
using engine::StoredSettings;

constexpr int KEY_COUNT = 64;

// A store file in its own temporary folder, removed afterwards.
class BenchStore {
  public:
    // Members are initialised in declaration order, so dir has to stay declared before store,
    // whose path comes from it.
    explicit BenchStore(const char* name)
        : dir("settings-" + std::string(name)),
          store(StoredSettings::Open(dir.path / "settings.db")) {
        if (store->IsInMemory()) {
            engine::Log::Error("settings bench: the store fell back to memory");
        }
        for (int i = 0; i < KEY_COUNT; ++i) {
            keys.push_back("bench_key_" + std::to_string(i));
        }
    }

    bench::ScratchDir dir;  // outlives the store's file
    std::unique_ptr<StoredSettings> store;
    // Built up front, so that composing the key strings is not part of the timing.
    std::vector<std::string> keys;
};

void BM_StoredSettings_SetInt(benchmark::State& state) {
    BenchStore bench("setint");
    int i = 0;
    for (auto _ : state) {
        // A key gets a new value on each pass: key 0 is given 0, then 64, then 128.
        bench.store->SetInt(bench.keys[i % KEY_COUNT], i);
        ++i;
    }
}
BENCHMARK(BM_StoredSettings_SetInt);

// The peer: the same table, journal and statement through SQLite itself, one autocommit
// upsert per write, as the store does. Settings writes should cost about the same.
void BM_RawSqlite_SetInt(benchmark::State& state) {
    const bench::ScratchDir dir("sqlite");
    sqlite3* db = nullptr;
    if (sqlite3_open((dir.path / "raw.db").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open a database");
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) ON "
                       "CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < KEY_COUNT; ++i) {
        keys.push_back("bench_key_" + std::to_string(i));
    }
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys[i % KEY_COUNT];
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. That holds
        // because keys is not changed while the statement is in use.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int(upsert, 3, i);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError("the write failed");
            break;
        }
        // A statement that has been stepped must be reset before it can take new bindings.
        sqlite3_reset(upsert);
        ++i;
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one. The folder is removed after both, when dir is destroyed.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqlite_SetInt);

void BM_StoredSettings_GetInt(benchmark::State& state) {
    BenchStore bench("getint");
    for (int i = 0; i < KEY_COUNT; ++i) {
        bench.store->SetInt(bench.keys[i], i);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store->GetInt(bench.keys[i % KEY_COUNT]));
        ++i;
    }
}
BENCHMARK(BM_StoredSettings_GetInt);

void BM_StoredSettings_SetString(benchmark::State& state) {
    BenchStore bench("setstring");
    // SQLite skips rewriting a row whose bytes are unchanged, so every pass changes the value.
    const std::string values[] = {std::string(64, 'a'), std::string(64, 'b')};
    int i = 0;
    for (auto _ : state) {
        // The value switches after a full pass over the keys: key 0 gets the a's at i = 0, the b's
        // at 64 and the a's again at 128.
        bench.store->SetString(bench.keys[i % KEY_COUNT], values[(i / KEY_COUNT) % 2]);
        ++i;
    }
}
BENCHMARK(BM_StoredSettings_SetString);

void BM_StoredSettings_GetString(benchmark::State& state) {
    BenchStore bench("getstring");
    for (int i = 0; i < KEY_COUNT; ++i) {
        // 64 characters do not fit the inline buffer of the common std::string implementations, so
        // returning such a string by value includes an allocation.
        bench.store->SetString(bench.keys[i], std::string(64, 'v'));
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store->GetString(bench.keys[i % KEY_COUNT]));
        ++i;
    }
}
BENCHMARK(BM_StoredSettings_GetString);

}  // namespace
