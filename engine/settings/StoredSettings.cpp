/*
 * Keeps key/value settings in a SQLite store and holds on to writes the store cannot take at the
 * moment. Open picks the store: the file itself, a copy in memory when the file cannot be written,
 * a fresh file after a corrupt one is moved aside, or an empty store in memory. A write goes
 * straight to the database while pending is empty; when the store is busy or has no room it joins
 * pending, which must be applied in order. Reads ask pending first, so callers see their own
 * writes before they are stored. RetryPending drives the queue from the frame loop, and the
 * destructor makes a last try before it writes what is left to a side file that a later Open reads
 * back.
 */
#include "engine/settings/StoredSettings.h"

#include <sqlite3.h>

#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/settings/SettingsDatabase.h"
#include "engine/settings/StoreFiles.h"

namespace engine {
namespace {
constexpr const char* IN_MEMORY_NOTE = "; the settings are kept in memory for this run";
// A disk with no room is tried again at most this often.
constexpr auto NO_ROOM_RETRY = std::chrono::seconds(1);

// The side file: one row per write, in order; keys and texts as blobs, byte for byte.
constexpr const char* SIDE_SCHEMA_SQL =
    "CREATE TABLE writes(seq INTEGER PRIMARY KEY, kind INTEGER NOT NULL, key BLOB NOT NULL, "
    "int_value INTEGER, float_value REAL, text_value BLOB)";

// Closing with close_v2 is tolerant of a statement still open: the connection then lingers until
// that statement is finalized. The functions below still finalize first, so that the file is
// really closed before it is renamed.
struct SqliteCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Returns a reference to the pointer so that the same slot serves for reading and for setting. The
// slot does not own the store; whoever holds the store must keep it alive while it is current.
StoredSettings*& CurrentSlot() {
    static StoredSettings* current = nullptr;
    return current;
}

// Only a regular file (or a link to one) is set aside: renaming a folder that happens to sit
// at the store's path would surprise the player more than losing this run's settings.
// Only a store that is really corrupt is set aside; one that cannot be written is left as is.
bool CanSetAside(const std::filesystem::path& file, StoreFailure failure) {
    if (failure != StoreFailure::Damaged) {
        return false;
    }
    // The error_code overload gives false when the path cannot be examined, so in doubt the file
    // stays where it is.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}
}  // namespace

// The database may be null, when not even a store in memory could be made: reads then give their
// defaults and writes are dropped. inMemory is also true for a copy of a file that cannot be
// written; it keeps the destructor from writing a side file.
StoredSettings::StoredSettings(std::filesystem::path file,
                               std::unique_ptr<SettingsDatabase> database, bool inMemory)
    : file(std::move(file)), database(std::move(database)), inMemory(inMemory) {}

StoredSettings::~StoredSettings() {
    // Clears the slot only if it still points here, so Current never hands out a destroyed store
    // and another store made current since then is left in place.
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
    if (pending.empty() || !database) {
        return;
    }
    // ApplyPending stops at the first busy answer, so this wait can run out at most once, however
    // many writes are queued.
    database->SetBusyTimeout(finalBusyWaitMs);
    noRoomNow = false;
    ApplyPending();
    if (pending.empty() || inMemory) {
        return;
    }
    if (WriteSideFile()) {
        Log::Warning("stored settings: " + file.string() + " stayed busy; " +
                     std::to_string(pending.size()) + " writes are kept in " +
                     SideFile(file).string() + " for the next start");
    } else {
        Log::Error("stored settings: " + file.string() + " stayed busy; " +
                   std::to_string(pending.size()) + " writes are lost");
    }
}

std::filesystem::path StoredSettings::SideFile(const std::filesystem::path& file) {
    std::filesystem::path side = file;
    // Appends to the whole file name instead of replacing the extension: settings.db gives
    // settings.db.pending, in the same folder.
    side += ".pending";
    return side;
}

// Builds the side file under a temporary name in one transaction and renames it into place at the
// end. A process killed halfway leaves at most a stray ".new" file, and an earlier side file stays
// whole until the rename replaces it.
bool StoredSettings::WriteSideFile() const {
    const std::filesystem::path side = SideFile(file);
    std::filesystem::path fresh = side;
    fresh += ".new";
    std::error_code ec;
    // A leftover from an interrupted attempt would make CREATE TABLE fail, since the table would
    // already exist.
    std::filesystem::remove(fresh, ec);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    // The steps are chained through written: after the first failure the later ones are skipped,
    // insert stays null, and the loop below ends before it uses it.
    bool written = opened == SQLITE_OK &&
                   sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                   sqlite3_exec(raw, SIDE_SCHEMA_SQL, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    written = written && sqlite3_prepare_v2(raw,
                                            "INSERT INTO writes(kind, key, int_value, "
                                            "float_value, text_value) VALUES(?1, ?2, ?3, ?4, ?5)",
                                            -1, &insert, nullptr) == SQLITE_OK;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(insert);
    for (const Write& write : pending) {
        if (!written) {
            break;
        }
        // The number of the kind is what lands in the file, so renumbering the enumerators would
        // change the meaning of a side file from an earlier run. All five parameters are bound for
        // each row; the fields a kind does not use are stored with their default values.
        sqlite3_bind_int(insert, 1, static_cast<int>(write.kind));
        // SQLITE_STATIC means SQLite does not copy the bytes. That holds here because pending does
        // not change during the loop and the next row binds anew before it steps.
        sqlite3_bind_blob64(insert, 2, write.key.data(), write.key.size(), SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, write.intValue);
        sqlite3_bind_double(insert, 4, write.floatValue);
        sqlite3_bind_blob64(insert, 5, write.stringValue.data(), write.stringValue.size(),
                            SQLITE_STATIC);
        written = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    // The statement goes before the commit and the close, so that db.reset() really closes the
    // file ahead of the rename.
    statement.reset();
    written = written && sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    db.reset();
    if (written) {
        std::filesystem::rename(fresh, side, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(fresh, ec);
    }
    return written;
}

// Reads the writes left by an earlier run and queues them ahead of anything this run writes, so
// Open calls it before handing out the store. It is all or nothing: rows are gathered in a local
// list first, and a single bad one sets the whole file aside with nothing applied.
void StoredSettings::TakeSideFile() {
    const std::filesystem::path side = SideFile(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec)) {
        return;
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(side.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    sqlite3_stmt* select = nullptr;
    const bool readable =
        opened == SQLITE_OK &&
        sqlite3_prepare_v2(raw,
                           "SELECT kind, key, int_value, float_value, text_value FROM writes "
                           "ORDER BY seq",
                           -1, &select, nullptr) == SQLITE_OK;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(select);
    std::deque<Write> earlier;
    // Starts as a success value; when the file is not readable the loop is skipped and the
    // readable flag alone reports the failure.
    int code = SQLITE_DONE;
    if (readable) {
        auto blob = [&](int column) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(select, column));
            return std::string(data != nullptr ? data : "",
                               static_cast<size_t>(sqlite3_column_bytes(select, column)));
        };
        while ((code = sqlite3_step(select)) == SQLITE_ROW) {
            const int kind = sqlite3_column_int(select, 0);
            // Checked before the cast, as a number outside the enum would give a write that Apply
            // cannot run. The test relies on Int being the lowest enumerator and DeleteAll the
            // highest.
            if (kind < static_cast<int>(Write::Kind::Int) ||
                kind > static_cast<int>(Write::Kind::DeleteAll)) {
                code = SQLITE_CORRUPT;
                break;
            }
            earlier.push_back({static_cast<Write::Kind>(kind), blob(1),
                               sqlite3_column_int(select, 2),
                               static_cast<float>(sqlite3_column_double(select, 3)), blob(4)});
        }
    }
    // Both handles are closed before the file may be moved aside or, in TryPending, removed.
    statement.reset();
    db.reset();
    if (!readable || code != SQLITE_DONE) {
        const MovedStore moved = MoveStoreAside(side);
        Log::Error("stored settings: the writes kept from the last run in " + side.string() +
                   " cannot be read" + (moved.moved ? "; moved it to " + moved.file.string() : ""));
        return;
    }
    // They come before anything this run writes.
    for (Write& write : earlier) {
        // Keep only queues and drops superseded writes, so the store is tried once for the whole
        // batch in TryPending and not once per row.
        Keep(std::move(write));
    }
    Log::Info("stored settings: applying " + std::to_string(earlier.size()) +
              " writes kept from the last run in " + side.string());
    // Must be set before TryPending, which removes the side file when this is true. A copy in
    // memory leaves it false, because writes applied there are not on disk yet.
    sideFileTaken = !inMemory;
    TryPending();
}

// Tries the choices from best to worst and returns a store object in every case; the log tells
// which one it became. The folder is created first because SQLite makes a missing file but not a
// missing folder.
std::unique_ptr<StoredSettings> StoredSettings::Open(const std::filesystem::path& file) {
    const std::string shown = file.string();
    if (file.empty() || !file.has_filename()) {
        Log::Error("stored settings: \"" + shown + "\" does not name a file" + IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }
    if (const std::filesystem::path folder = file.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Error("stored settings: cannot create the folder " + folder.string() + ": " +
                       ec.message() + IN_MEMORY_NOTE);
            return FallBackToMemory(file);
        }
    }

    // SQLite takes an empty file for a new store. A store the game made is never empty once
    // its write-ahead log is folded in, so an empty one with no log lost what it held (a
    // cut-short copy, a disk fault): say so once, then go on.
    const auto sizeOf = [](const std::filesystem::path& path) {
        // A size that cannot be read counts as 0, so a missing log is the same as an empty one. A
        // store of 0 bytes with a 4096-byte -wal file gives no warning, since its contents are
        // still in the log.
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        return ec ? std::uintmax_t{0} : size;
    };
    if (std::error_code ec; std::filesystem::is_regular_file(file, ec) && sizeOf(file) == 0 &&
                            sizeOf(std::filesystem::path(shown + "-wal")) == 0) {
        Log::Warning("stored settings: " + shown +
                     " is empty (0 bytes): whatever it held is gone; starting a fresh store");
    }
    SettingsDatabase::OpenResult opened = SettingsDatabase::Open(file);
    if (opened.database) {
        std::unique_ptr<StoredSettings> store(
            new StoredSettings(file, std::move(opened.database), false));
        store->TakeSideFile();
        return store;
    }
    // A store that cannot be written now (read-only, a full disk) is still read: the run
    // plays from a copy rather than from nothing.
    if (opened.failure == StoreFailure::Unopenable || opened.failure == StoreFailure::Unavailable) {
        return OpenReadOnly(file, opened.message);
    }
    // Only Damaged is left at this point, so this turns away a path that is not a regular file.
    if (!CanSetAside(file, opened.failure)) {
        Log::Error("stored settings: cannot open " + shown + ": " + opened.message +
                   IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }

    const MovedStore moved = MoveStoreAside(file);
    if (!moved.error.empty()) {
        Log::Error("stored settings: " + shown + " is unusable (" + opened.message +
                   ") and cannot be moved aside: " + moved.error + IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }
    Log::Error("stored settings: " + shown + " is unusable (" + opened.message + "); moved it to " +
               moved.file.string() + " and started a fresh store");

    // The path is free after the move, so this open creates a new file.
    SettingsDatabase::OpenResult fresh = SettingsDatabase::Open(file);
    if (fresh.database) {
        std::unique_ptr<StoredSettings> store(
            new StoredSettings(file, std::move(fresh.database), false));
        // The side file is separate from the damaged store, so the writes kept in it can still go
        // into the fresh one.
        store->TakeSideFile();
        return store;
    }
    Log::Error("stored settings: cannot start a fresh store at " + shown + ": " + fresh.message +
               IN_MEMORY_NOTE);
    return FallBackToMemory(file);
}

// Loads the file into memory and lets the run write to that copy, leaving the file as it is. Only
// when the copy finds the file corrupt is it moved aside and a fresh store tried.
std::unique_ptr<StoredSettings> StoredSettings::OpenReadOnly(const std::filesystem::path& file,
                                                             const std::string& why) {
    const std::string shown = file.string();
    SettingsDatabase::OpenResult copy = SettingsDatabase::OpenCopyInMemory(file);
    if (copy.database) {
        Log::Error("stored settings: cannot write " + shown + " (" + why +
                   "); playing from a copy in memory, this run's progress is not kept");
        std::unique_ptr<StoredSettings> store(
            new StoredSettings(file, std::move(copy.database), true));
        // The copy sees the writes kept from the last run; the side file stays for a start
        // that can store them.
        store->TakeSideFile();
        return store;
    }
    // The first open can stop at a read-only file before it checks the contents; the copy does run
    // the check, so damage may show up only here.
    if (copy.failure == StoreFailure::Damaged && CanSetAside(file, copy.failure)) {
        const MovedStore moved = MoveStoreAside(file);
        if (moved.moved) {
            Log::Error("stored settings: " + shown + " is unusable (" + copy.message +
                       "); moved it to " + moved.file.string());
            SettingsDatabase::OpenResult fresh = SettingsDatabase::Open(file);
            if (fresh.database) {
                return std::unique_ptr<StoredSettings>(
                    new StoredSettings(file, std::move(fresh.database), false));
            }
        }
    }
    Log::Error("stored settings: cannot open " + shown + ": " + why + "; " + copy.message +
               IN_MEMORY_NOTE);
    return FallBackToMemory(file);
}

std::unique_ptr<StoredSettings> StoredSettings::OpenInMemory() {
    return FallBackToMemory({});
}

std::unique_ptr<StoredSettings> StoredSettings::FallBackToMemory(
    const std::filesystem::path& file) {
    SettingsDatabase::OpenResult opened = SettingsDatabase::OpenInMemory();
    if (!opened.database) {
        // Every call then gives its default; still better than no game.
        Log::Error("stored settings: cannot make an in-memory store: " + opened.message +
                   "; settings are not kept");
    }
    return std::unique_ptr<StoredSettings>(
        new StoredSettings(file, std::move(opened.database), true));
}

// With no store set, gives a shared one in memory, made on the first such call and kept until the
// program ends. Values written to it do not carry over to a store set later.
StoredSettings& StoredSettings::Current() {
    if (StoredSettings* current = CurrentSlot()) {
        return *current;
    }
    static const std::unique_ptr<StoredSettings> fallback = OpenInMemory();
    return *fallback;
}

void StoredSettings::SetCurrent(StoredSettings* settings) {
    CurrentSlot() = settings;
}

// Searches from the newest write back, so the latest word on a key wins. A DeleteAll matches any
// key: with DeleteAll then a=3 pending, "a" finds the 3, while "b" finds the DeleteAll and so
// hides what the store still holds for it.
const StoredSettings::Write* StoredSettings::PendingFor(std::string_view key) const {
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (it->kind == Write::Kind::DeleteAll || it->key == key) {
            return &*it;
        }
    }
    return nullptr;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    if (const Write* write = PendingFor(key)) {
        // A pending write of another type, or a delete, gives the default without asking the
        // store, just as it will once applied. With 5 stored and a pending text for the same key,
        // GetInt(key, 1) gives 1.
        return write->kind == Write::Kind::Int ? write->intValue : defaultValue;
    }
    return database ? database->ReadInt(key).value_or(defaultValue) : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Submit({Write::Kind::Int, std::string(key), value, 0, {}});
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    if (const Write* write = PendingFor(key)) {
        return write->kind == Write::Kind::Float ? write->floatValue : defaultValue;
    }
    return database ? database->ReadFloat(key).value_or(defaultValue) : defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    Submit({Write::Kind::Float, std::string(key), 0, value, {}});
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Write* write = PendingFor(key)) {
        return write->kind == Write::Kind::String ? write->stringValue : std::string(defaultValue);
    }
    if (database) {
        if (std::optional<std::string> value = database->ReadString(key)) {
            return *std::move(value);
        }
    }
    return std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Submit({Write::Kind::String, std::string(key), 0, 0, std::string(value)});
}

bool StoredSettings::HasKey(std::string_view key) const {
    if (const Write* write = PendingFor(key)) {
        return write->kind != Write::Kind::Delete && write->kind != Write::Kind::DeleteAll;
    }
    return database ? database->Has(key) : false;
}

// Replays the pending writes over the stored keys, oldest first. With a and b stored and a delete
// of a and a write to c pending, the result is b, c. The set removes duplicates and keeps the byte
// order that the database also gives.
std::vector<std::string> StoredSettings::Keys() const {
    std::vector<std::string> stored = database ? database->Keys() : std::vector<std::string>{};
    if (pending.empty()) {
        return stored;
    }
    std::set<std::string> keys(stored.begin(), stored.end());
    for (const Write& write : pending) {
        if (write.kind == Write::Kind::DeleteAll) {
            keys.clear();
        } else if (write.kind == Write::Kind::Delete) {
            keys.erase(write.key);
        } else {
            keys.insert(write.key);
        }
    }
    return {keys.begin(), keys.end()};
}

void StoredSettings::DeleteKey(std::string_view key) {
    Submit({Write::Kind::Delete, std::string(key), 0, 0, {}});
}

void StoredSettings::DeleteAll() {
    Submit({Write::Kind::DeleteAll, {}, 0, 0, {}});
}

// Needs a database: Submit, TryPending and the destructor check for one before they get here.
WriteResult StoredSettings::Apply(const Write& write) {
    switch (write.kind) {
        case Write::Kind::Int:
            return database->WriteInt(write.key, write.intValue);
        case Write::Kind::Float:
            return database->WriteFloat(write.key, write.floatValue);
        case Write::Kind::String:
            return database->WriteString(write.key, write.stringValue);
        case Write::Kind::Delete:
            return database->Delete(write.key);
        case Write::Kind::DeleteAll:
            return database->DeleteAll();
    }
    return WriteResult::Failed;
}

// The one way in for writes and deletes. With nothing pending the write goes directly to the store
// and may wait for the lock for the default time.
void StoredSettings::Submit(Write write) {
    if (!database) {
        return;
    }
    if (pending.empty()) {
        const WriteResult result = Apply(write);
        // Failed ends here as well: the database has logged it, and the write is not queued, since
        // only Busy and NoRoom are worth another try.
        if (result != WriteResult::Busy && result != WriteResult::NoRoom) {
            return;
        }
        NoteKept(result);
        pending.push_back(std::move(write));
        return;
    }
    // Behind writes still pending: keep the order.
    Keep(std::move(write));
    TryPending();
}

void StoredSettings::Keep(Write write) {
    // Only the final state matters to the store: a later write to a key makes an earlier
    // pending one to it pointless, and deleting everything makes every earlier one so. This
    // keeps the pending list as short as the keys written while the store cannot take them.
    if (write.kind == Write::Kind::DeleteAll) {
        pending.clear();
    } else {
        // A pending DeleteAll is spared, because the store still needs it before the new write.
        // With DeleteAll, a=1 pending, a write of a=2 leaves DeleteAll, a=2.
        std::erase_if(pending, [&](const Write& earlier) {
            return earlier.kind != Write::Kind::DeleteAll && earlier.key == write.key;
        });
    }
    pending.push_back(std::move(write));
}

// Logs why writes are being kept and, for a full disk, sets the time of the next try. The error
// for a full disk is logged once per store through noRoomSaid, while the retry time moves on at
// each failure.
void StoredSettings::NoteKept(WriteResult why) {
    if (why == WriteResult::NoRoom) {
        noRoomNow = true;
        nextNoRoomTry = std::chrono::steady_clock::now() + NO_ROOM_RETRY;
        if (!noRoomSaid) {
            noRoomSaid = true;
            Log::Error("stored settings: " + file.string() +
                       " cannot grow (the disk is full?); this run's values are kept in memory "
                       "and stored once there is room");
        }
        return;
    }
    Log::Warning("stored settings: " + file.string() +
                 " is busy (another process holds it); keeping writes in memory until it "
                 "is free");
}

// Stores the queue from the front and stops at the first write the store cannot take now. Skipping
// ahead would break the order: a DeleteAll applied after the write queued behind it would wipe
// that write.
void StoredSettings::ApplyPending() {
    while (!pending.empty()) {
        const WriteResult result = Apply(pending.front());
        if (result == WriteResult::Busy || result == WriteResult::NoRoom) {
            // Busy is not noted again, or a long lock would log a warning at every frame. NoRoom
            // has to be, to push the next try further out.
            if (result == WriteResult::NoRoom) {
                NoteKept(result);
            }
            return;
        }
        // A write that failed for another reason is dropped too; left at the front, it would hold
        // up the ones behind it.
        pending.pop_front();
    }
    noRoomNow = false;
}

// Called at the end of each frame by PendingWritesSystem. After a NoRoom failure it returns at
// once for a second, about 60 frames at 60 frames a second; a busy store is tried every frame.
void StoredSettings::RetryPending() {
    // Once a frame: a disk with no room is not tried that often.
    if (noRoomNow && std::chrono::steady_clock::now() < nextNoRoomTry) {
        return;
    }
    TryPending();
}

void StoredSettings::TryPending() {
    // With nothing pending this costs almost nothing per frame, and the message below appears only
    // when a queue has just been emptied.
    if (pending.empty() || !database) {
        return;
    }
    // Only a try: the lock is not waited for while writes are pending.
    database->SetBusyTimeout(0);
    ApplyPending();
    // Put back for the direct writes in Submit and for reads, which would otherwise give up at the
    // first sign of a lock.
    database->SetBusyTimeout(SettingsDatabase::DEFAULT_BUSY_TIMEOUT_MS);
    if (pending.empty()) {
        Log::Info("stored settings: " + file.string() +
                  " takes writes again; the kept ones are "
                  "stored");
        // Removed only once its writes are in the store, so a process killed before this finds
        // them again at the next start.
        if (sideFileTaken) {
            sideFileTaken = false;
            std::error_code ec;
            std::filesystem::remove(SideFile(file), ec);
        }
    }
}

}  // namespace engine
