/*
 * Keeps texts as rows of one SQLite table, whose growing ids give the queue its order. Opening
 * tries the file, then a fresh file if the old one was damaged and could be moved away, and
 * finally memory. Reading and removing are separate steps: Front leaves the rows in place, and the
 * caller passes their ids to Remove when done with them, so entries not yet removed when the
 * process dies are returned again on the next run. Without a connection the operations report
 * false, nothing or 0.
 */
#include "engine/queue/DurableQueue.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/settings/StoreFiles.h"

namespace engine {

namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int BUSY_TIMEOUT_MS = 1000;
// In WAL mode NORMAL keeps every commit when the process is killed (only an operating-system
// crash or power cut can lose the last ones) and spares a disk flush per record.
constexpr const char* SETUP_SQL =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS queue("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL);"
    "SELECT count(*) FROM queue;";

// The low byte of an SQLite result is its primary code: 779, a corrupt index, masks to 11,
// SQLITE_CORRUPT. Codes such as busy or cannot-open do not count as damage, so a file that is
// merely locked or out of reach is not moved aside.
bool IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
}

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Returns null after logging, so callers only need to test the result. The statement is finalized
// when it goes out of scope.
Statement Prepare(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("queue: cannot prepare statement: ") + sqlite3_errmsg(connection));
        return nullptr;
    }
    return Statement(statement);
}

}  // namespace

void DurableQueue::Closer::operator()(sqlite3* connection) const {
    // This variant puts off the real closing until any statements still open are finalized.
    sqlite3_close_v2(connection);
}

DurableQueue::DurableQueue(std::filesystem::path file, std::unique_ptr<sqlite3, Closer> connection,
                           bool inMemory)
    : file(std::move(file)), connection(std::move(connection)), inMemory(inMemory) {}

DurableQueue::~DurableQueue() = default;

std::unique_ptr<sqlite3, DurableQueue::Closer> DurableQueue::Connect(const std::string& location,
                                                                     std::string& error,
                                                                     bool& damaged) {
    damaged = false;
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so it must not be used by two
    // threads at once.
    int code =
        sqlite3_open_v2(location.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is checked, because SQLite usually hands out a handle even when
    // opening fails, and that handle must be closed too.
    std::unique_ptr<sqlite3, Closer> connection(raw);
    if (code != SQLITE_OK) {
        // There is no handle to ask when SQLite could not allocate one; the text then comes from
        // the code alone.
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        damaged = IsDamage(code);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    // Opening alone does not read the file, so a file that is no database is noticed only here.
    // The closing count walks the table, which brings out damage in its pages at open and not at
    // some later read.
    code = sqlite3_exec(raw, SETUP_SQL, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(raw);
        damaged = IsDamage(code);
        return nullptr;
    }
    return connection;
}

// Does not return null: the last resort is a queue in memory, which IsInMemory reveals.
std::unique_ptr<DurableQueue> DurableQueue::Open(const std::filesystem::path& file) {
    // A failure to create the folder is left to show up as the connection error below.
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::string error;
    bool damaged = false;
    auto connection = Connect(file.string(), error, damaged);
    if (!connection && damaged) {
        // The failed Connect has already closed its handle, so the file is no longer held open by
        // this queue when it is moved.
        MovedStore moved = MoveStoreAside(file);
        Log::Error("queue " + file.string() + " is damaged (" + error + ")" +
                   (moved.moved ? "; set aside as " + moved.file.string()
                                : "; could not set it aside: " + moved.error));
        if (moved.moved) {
            // One retry only, and only once the old file is out of the way; otherwise it would
            // meet the same damage.
            connection = Connect(file.string(), error, damaged);
        }
    }
    if (!connection) {
        Log::Error("queue " + file.string() + " cannot be used (" + error +
                   "); keeping it in memory for this run");
        auto memory = OpenInMemory();
        // File() still names the path that was asked for, though nothing is stored there.
        memory->file = file;
        return memory;
    }
    return std::unique_ptr<DurableQueue>(new DurableQueue(file, std::move(connection), false));
}

std::unique_ptr<DurableQueue> DurableQueue::OpenInMemory() {
    std::string error;
    bool damaged = false;
    auto connection = Connect(":memory:", error, damaged);
    if (!connection) {
        Log::Error("queue: even an in-memory queue failed: " + error);
    }
    // An object is returned even when the connection is null; its operations then fail quietly.
    return std::unique_ptr<DurableQueue>(new DurableQueue({}, std::move(connection), true));
}

bool DurableQueue::Append(std::string_view text) {
    if (!connection) {
        return false;
    }
    // No transaction is open here, so SQLite commits the insert by itself before the step reports
    // SQLITE_DONE.
    auto statement = Prepare(connection.get(), "INSERT INTO queue(text) VALUES(?1)");
    if (!statement) {
        return false;
    }
    // A default string_view has a null pointer, which SQLite would bind as NULL and the NOT NULL
    // column would refuse; this stores an empty text instead.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC makes no copy, which works because the statement is gone before the caller's
    // text can be.
    sqlite3_bind_text64(statement.get(), 1, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Log::Error(std::string("queue: append failed: ") + sqlite3_errmsg(connection.get()));
        return false;
    }
    return true;
}

std::vector<DurableQueue::Entry> DurableQueue::Front(size_t limit) const {
    std::vector<Entry> entries;
    if (!connection || limit == 0) {
        return entries;
    }
    auto statement = Prepare(connection.get(), "SELECT id, text FROM queue ORDER BY id LIMIT ?1");
    if (!statement) {
        return entries;
    }
    sqlite3_bind_int64(statement.get(), 1, static_cast<sqlite3_int64>(limit));
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Entry entry;
        entry.id = sqlite3_column_int64(statement.get(), 0);
        const auto* text = sqlite3_column_text(statement.get(), 1);
        // Asked after the text, so that it measures the UTF-8 form just fetched. Using the size
        // also keeps texts with embedded zero bytes whole.
        int size = sqlite3_column_bytes(statement.get(), 1);
        if (text != nullptr) {
            entry.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        }
        entries.push_back(std::move(entry));
    }
    // Entries read before the failure are still returned, so a short result does not prove that
    // the queue ends there.
    if (code != SQLITE_DONE) {
        Log::Error(std::string("queue: read failed: ") + sqlite3_errmsg(connection.get()));
    }
    return entries;
}

// Either all the ids go or none do. An id that is no longer in the table deletes nothing and is
// not an error.
bool DurableQueue::Remove(const std::vector<std::int64_t>& ids) {
    if (!connection) {
        return false;
    }
    if (ids.empty()) {
        return true;
    }
    auto statement = Prepare(connection.get(), "DELETE FROM queue WHERE id = ?1");
    if (!statement ||
        sqlite3_exec(connection.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(std::string("queue: remove failed: ") + sqlite3_errmsg(connection.get()));
        return false;
    }
    for (std::int64_t id : ids) {
        sqlite3_bind_int64(statement.get(), 1, id);
        if (sqlite3_step(statement.get()) != SQLITE_DONE) {
            Log::Error(std::string("queue: remove failed: ") + sqlite3_errmsg(connection.get()));
            // Without the rollback the transaction would stay open: the next BEGIN would fail and
            // later appends would not be committed.
            sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        // A statement that has been stepped must be reset before the next id can be bound to it.
        sqlite3_reset(statement.get());
    }
    if (sqlite3_exec(connection.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(std::string("queue: remove failed: ") + sqlite3_errmsg(connection.get()));
        sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

size_t DurableQueue::TrimOldest(size_t keep) {
    if (!connection) {
        return 0;
    }
    // Counting down from the newest, the row at offset keep is the newest one to go. With ids 1 to
    // 5 and keep 2 that is id 3, so 1, 2 and 3 are deleted. With no more than keep rows the
    // subquery yields NULL, the comparison matches nothing and the result is 0.
    auto statement = Prepare(connection.get(),
                             "DELETE FROM queue WHERE id <= "
                             "(SELECT id FROM queue ORDER BY id DESC LIMIT 1 OFFSET ?1)");
    if (!statement) {
        return 0;
    }
    sqlite3_bind_int64(statement.get(), 1, static_cast<sqlite3_int64>(keep));
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Log::Error(std::string("queue: trim failed: ") + sqlite3_errmsg(connection.get()));
        return 0;
    }
    return static_cast<size_t>(sqlite3_changes(connection.get()));
}

// A failure also gives 0, so 0 does not prove that the queue is empty.
size_t DurableQueue::Count() const {
    if (!connection) {
        return 0;
    }
    auto statement = Prepare(connection.get(), "SELECT count(*) FROM queue");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return 0;
    }
    return static_cast<size_t>(sqlite3_column_int64(statement.get(), 0));
}

}  // namespace engine
