/*
 * Keeps texts in order in an SQLite file so that they outlast the process, and in memory while
 * another process has the file locked. Append writes a row, or puts the text into the held list
 * when the file is busy; Flush later connects if need be and moves the held list into the file in
 * one transaction. A consumer reads rows with Front and deletes them by id with Remove. What is
 * still held at destruction goes to a side file, which the next successful connection to the file
 * reads back in.
 */
#include "engine/queue/DurableQueue.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/settings/StoreFiles.h"

namespace engine {

namespace {

// Between tries to open a file that was busy at the start.
constexpr auto RECONNECT_PAUSE = std::chrono::seconds(1);

// In WAL mode NORMAL keeps every commit when the process is killed (only an operating-system
// crash or power cut can lose the last ones) and spares a disk flush per record.
constexpr const char* SETUP_SQL =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS queue("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS identity(id TEXT NOT NULL);";

// Tables of that name but another shape come from something else.
constexpr const char* SHAPE_SQL =
    "SELECT (SELECT group_concat(name, ',') FROM "
    "(SELECT name FROM pragma_table_info('queue') ORDER BY cid)) || ';' || "
    "(SELECT group_concat(name, ',') FROM "
    "(SELECT name FROM pragma_table_info('identity') ORDER BY cid))";
// The column names of queue, a semicolon, then those of identity, in the order of the columns. A
// change to the tables in SETUP_SQL has to be made here too, or Connect takes its own files for
// damaged.
constexpr const char* OUR_SHAPE = "id,text;id";

// The low byte is the primary result code; extended codes add detail above it.
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Codes for which Open sets the file aside and starts a new one. The general SQLITE_ERROR counts
// as well, so a file on which the setup statements fail as SQL is treated like a corrupt one.
bool IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
}

// Finalizes a statement on every way out of a scope, early returns included.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

Statement Prepare(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("queue: cannot prepare statement: ") + sqlite3_errmsg(connection));
        return nullptr;
    }
    // On success the caller owns the statement; a failure was logged above and gives null, so
    // callers need only test the pointer.
    return Statement(statement);
}

// The one text cell of a query, or the failing code.
int QueryText(sqlite3* connection, const char* sql, std::string& text) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    Statement statement(raw);
    code = sqlite3_step(raw);
    // Clearing first makes a query without rows succeed with an empty text. Connect relies on this
    // to see that a file has no identity yet.
    text.clear();
    if (code == SQLITE_ROW) {
        const auto* cell = sqlite3_column_text(raw, 0);
        text = cell != nullptr ? reinterpret_cast<const char*>(cell) : "";
        return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// 128 random bits as hexadecimal text.
std::string NewIdentity() {
    std::random_device device;
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Eight digits and the closing zero. The padding keeps leading zeros, so 0x2a gives
        // 0000002a and the four parts make 32 digits.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        text += part;
    }
    return text;
}

bool InsertText(sqlite3_stmt* statement, std::string_view text, int& code) {
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL, and the NOT
    // NULL column would refuse it.
    const char* data = text.data() != nullptr ? text.data() : "";
    sqlite3_reset(statement);
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. That holds because the
    // step below is done with them before this function returns. The explicit size keeps zero
    // bytes inside the text.
    sqlite3_bind_text64(statement, 1, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
}

}  // namespace

// The v2 close also accepts a connection with unfinished statements and frees it once the last of
// them is finalized.
void DurableQueue::Closer::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

// Connection and inMemory together give the state. Null with inMemory false means the file was
// busy and Reconnect may still open it; null with inMemory true means that even the memory
// database failed, and nothing will be retried.
DurableQueue::DurableQueue(std::filesystem::path file, Connection connection, bool inMemory,
                           std::string identity)
    : file(std::move(file)),
      identity(std::move(identity)),
      connection(std::move(connection)),
      inMemory(inMemory) {}

// The last chance for held texts: one more try at the file, this time with a wait since no frame
// is held up any more, and then the side file. An in-memory queue ends with the process, so it
// writes no side file.
DurableQueue::~DurableQueue() {
    if (held.empty()) {
        return;
    }
    if (connection) {
        sqlite3_busy_timeout(connection.get(), FINAL_BUSY_WAIT_MS);
        StoreHeld();
    }
    if (held.empty() || inMemory) {
        return;
    }
    if (WriteSideFile()) {
        Log::Warning("queue " + file.string() + " stayed busy; " + std::to_string(held.size()) +
                     " records are kept in " + SideFile(file).string() + " for the next start");
    } else {
        Log::Error("queue " + file.string() + " stayed busy; " + std::to_string(held.size()) +
                   " records are lost");
    }
}

std::filesystem::path DurableQueue::SideFile(const std::filesystem::path& file) {
    std::filesystem::path side = file;
    side += ".pending";
    return side;
}

// The side file: every text as its length in decimal, a newline, the bytes and a newline.
bool DurableQueue::WriteSideFile() const {
    const std::filesystem::path side = SideFile(file);
    // The texts go to a second name first and are renamed when complete, so a process killed
    // halfway leaves no half-written side file under the name that TakeSideFile reads.
    std::filesystem::path fresh = side;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        for (const std::string& text : held) {
            out << text.size() << '\n' << text << '\n';
        }
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(fresh, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(fresh, side, ec);
    return !ec;
}

// Puts the texts of the side file in front of the held ones and tries to store them all. A file
// with one unreadable record is set aside whole, and none of its texts are taken.
void DurableQueue::TakeSideFile() {
    const std::filesystem::path side = SideFile(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec)) {
        return;
    }
    std::ifstream in(side, std::ios::binary);
    std::deque<std::string> earlier;
    bool readable = true;
    while (readable && in.peek() != std::char_traits<char>::eof()) {
        size_t size = 0;
        // The size is checked before the string is made, so a garbled length cannot ask for a huge
        // allocation; the limit is 64 MiB. The text hello is stored as 5, a newline, hello and a
        // newline.
        readable = static_cast<bool>(in >> size) && in.get() == '\n' && size <= (64u << 20);
        std::string text(readable ? size : 0, '\0');
        readable = readable && in.read(text.data(), static_cast<std::streamsize>(size)) &&
                   in.get() == '\n';
        if (readable) {
            earlier.push_back(std::move(text));
        }
    }
    // Closed before the file may be moved, because Windows does not rename a file that is open.
    in.close();
    if (!readable) {
        const MovedStore moved = MoveStoreAside(side);
        Log::Error("queue: the records kept from the last run in " + side.string() +
                   " cannot be read" + (moved.moved ? "; moved it to " + moved.file.string() : ""));
        return;
    }
    // They come before anything this run appends.
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        // Going backwards keeps the order: with a, b in the file and c held, b goes in front and
        // then a, which gives a, b, c.
        held.push_front(std::move(*it));
    }
    // The side file stays on disk until StoreHeld has committed these texts, so a kill before that
    // does not lose them.
    sideFileTaken = true;
    StoreHeld();
}

// Opens and checks a database, and hands over a connection only when every step has passed.
// Otherwise the failure kind tells the caller what to do: wait (Busy), set the file aside
// (Damaged) or go without it (Unusable).
DurableQueue::Connected DurableQueue::Connect(const std::string& location) {
    Connected result;
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's lock on the connection, so no two threads may use it at once.
    int code =
        sqlite3_open_v2(location.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the code is checked, because SQLite usually gives a handle even when the open
    // fails, and that handle must be closed too.
    Connection connection(raw);
    // The error is taken as a string of its own, since SQLite's message belongs to the connection,
    // which closes when Connect returns.
    auto fail = [&](Failure failure, std::string error) {
        result.failure = failure;
        result.error = std::move(error);
        return std::move(result);
    };
    if (code != SQLITE_OK) {
        return fail(IsDamage(code) ? Failure::Damaged : Failure::Unusable,
                    raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
    }
    // Never wait for another process on the frame loop: a busy file is tried again later.
    sqlite3_busy_timeout(raw, 0);
    // SQLite quietly opens a file it may not write read-only; every append would fail.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return fail(Failure::Unusable, "the file is read-only");
    }
    // A file made just now has nothing a power cut could take: its switch to WAL needs no
    // flushes to disk (a kill loses nothing either way).
    std::string pages;
    if (QueryText(raw, "PRAGMA page_count", pages) == SQLITE_OK && pages == "0") {
        // This lasts just for the switch: SETUP_SQL sets synchronous to NORMAL right after it.
        sqlite3_exec(raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    }
    code = sqlite3_exec(raw, SETUP_SQL, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return fail(
            IsBusy(code) ? Failure::Busy : (IsDamage(code) ? Failure::Damaged : Failure::Unusable),
            sqlite3_errmsg(raw));
    }
    std::string shape;
    code = QueryText(raw, SHAPE_SQL, shape);
    if (code != SQLITE_OK) {
        return fail(IsBusy(code) ? Failure::Busy : Failure::Damaged, sqlite3_errmsg(raw));
    }
    if (shape != OUR_SHAPE) {
        return fail(Failure::Damaged, "its tables are not a queue of ours (" + shape + ")");
    }
    code = QueryText(raw, "SELECT id FROM identity LIMIT 1", result.identity);
    // The identity is made once and stored, so later openings of the same file read it back.
    if (code == SQLITE_OK && result.identity.empty()) {
        result.identity = NewIdentity();
        // Hexadecimal digits only, so the text can stand in the statement.
        code = sqlite3_exec(raw,
                            ("INSERT INTO identity(id) VALUES('" + result.identity + "')").c_str(),
                            nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        // An identity that was not stored must not reach the caller, as the next opening would
        // find another one or none.
        result.identity.clear();
        return fail(IsBusy(code) ? Failure::Busy : Failure::Unusable, sqlite3_errmsg(raw));
    }
    result.connection = std::move(connection);
    return result;
}

std::unique_ptr<DurableQueue> DurableQueue::Open(const std::filesystem::path& file) {
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    Connected connected = Connect(file.string());
    if (connected.failure == Failure::Damaged) {
        MovedStore moved = MoveStoreAside(file);
        Log::Error("queue " + file.string() + " is damaged (" + connected.error + ")" +
                   (moved.moved ? "; set aside as " + moved.file.string()
                                : "; could not set it aside: " + moved.error));
        // One more try, on a new file now that the old one is out of the way. If it could not be
        // moved, the failure stands and the queue falls back to memory below.
        if (moved.moved) {
            connected = Connect(file.string());
        }
    }
    if (connected.failure == Failure::Busy) {
        Log::Warning("queue " + file.string() + " is busy (another process holds it); records " +
                     "are held in memory until it is free");
        // Starts without a connection and with a temporary identity; Reconnect replaces both once
        // the file opens.
        std::unique_ptr<DurableQueue> queue(new DurableQueue(file, nullptr, false, NewIdentity()));
        queue->nextConnectAt = std::chrono::steady_clock::now() + RECONNECT_PAUSE;
        return queue;
    }
    if (!connected.connection) {
        Log::Error("queue " + file.string() + " cannot be used (" + connected.error +
                   "); keeping it in memory for this run");
        auto memory = OpenInMemory();
        // The path serves log messages here; inMemory keeps the queue from going back to the file.
        memory->file = file;
        return memory;
    }
    std::unique_ptr<DurableQueue> queue(new DurableQueue(file, std::move(connected.connection),
                                                         false, std::move(connected.identity)));
    queue->TakeSideFile();
    return queue;
}

std::unique_ptr<DurableQueue> DurableQueue::OpenInMemory() {
    Connected connected = Connect(":memory:");
    if (!connected.connection) {
        Log::Error("queue: even an in-memory queue failed: " + connected.error);
        connected.identity = NewIdentity();
    }
    return std::unique_ptr<DurableQueue>(
        new DurableQueue({}, std::move(connected.connection), true, std::move(connected.identity)));
}

// Tries the file again at most once per RECONNECT_PAUSE, so frequent calls cost little more than a
// look at the clock. Any failure other than Busy ends the tries: the queue moves to a memory
// database for the rest of the run. Unlike Open, it does not set a damaged file aside.
void DurableQueue::Reconnect() {
    const auto now = std::chrono::steady_clock::now();
    if (connection || inMemory || now < nextConnectAt) {
        return;
    }
    nextConnectAt = now + RECONNECT_PAUSE;
    Connected connected = Connect(file.string());
    if (connected.failure == Failure::Busy) {
        return;
    }
    if (!connected.connection) {
        Log::Error("queue " + file.string() + " cannot be used (" + connected.error +
                   "); keeping it in memory for this run");
        connected = Connect(":memory:");
        inMemory = true;
    }
    connection = std::move(connected.connection);
    if (!connected.identity.empty()) {
        // From here on the file's identity, or the memory database's, stands in place of the
        // temporary one.
        identity = std::move(connected.identity);
    }
    if (!inMemory) {
        TakeSideFile();
    }
}

// Adds a text at the end of the held list. At MAX_HELD the oldest makes room, so memory stays
// bounded while the file is locked. The warning comes with the first held text and the error with
// the first dropped one, not with each.
void DurableQueue::Hold(std::string_view text) {
    if (held.empty()) {
        Log::Warning("queue " + file.string() +
                     " is busy (another process holds it); records are held in memory until "
                     "it is free");
    }
    if (held.size() >= MAX_HELD) {
        held.pop_front();
        if (droppedHeld++ == 0) {
            Log::Error("queue " + file.string() + " stayed busy too long; the oldest held " +
                       "records are dropped");
        }
    }
    held.emplace_back(text);
}

// Writes all held texts or none. After a failure the list is unchanged, so the next try starts
// from the first text again without storing some of them twice.
bool DurableQueue::StoreHeld() {
    if (held.empty()) {
        return true;
    }
    if (!connection) {
        return false;
    }
    sqlite3* db = connection.get();
    // IMMEDIATE takes the write lock now, so a file locked by another process shows up here,
    // before any row is inserted.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    auto statement = Prepare(db, "INSERT INTO queue(text) VALUES(?1)");
    int code = SQLITE_OK;
    bool stored = statement != nullptr;
    for (size_t i = 0; stored && i < held.size(); ++i) {
        stored = InsertText(statement.get(), held[i], code);
    }
    statement.reset();
    if (stored) {
        code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        stored = code == SQLITE_OK;
    }
    if (!stored) {
        if (!IsBusy(code)) {
            Log::Error(std::string("queue: storing the held records failed: ") +
                       sqlite3_errmsg(db));
        }
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    Log::Info("queue " + file.string() + " is free again; " + std::to_string(held.size()) +
              " held records are stored");
    held.clear();
    // Lets the next busy stretch report its first dropped text again.
    droppedHeld = 0;
    if (sideFileTaken) {
        sideFileTaken = false;
        std::error_code ec;
        std::filesystem::remove(SideFile(file), ec);
    }
    return true;
}

void DurableQueue::Flush() {
    if (held.empty()) {
        return;
    }
    // Connecting comes first because StoreHeld can do nothing without a connection.
    Reconnect();
    StoreHeld();
}

// True means the text was accepted, in the file or in the held list; false means it was not kept.
bool DurableQueue::Append(std::string_view text) {
    // While older texts are held, a new one must queue behind them even if the file is free by
    // now, or it would get a lower id and overtake them.
    if (!held.empty() || (!connection && !inMemory)) {
        Hold(text);
        Flush();
        return true;
    }
    // Reached without a connection when the memory database could not be opened either.
    if (!connection) {
        return false;
    }
    auto statement = Prepare(connection.get(), "INSERT INTO queue(text) VALUES(?1)");
    if (!statement) {
        return false;
    }
    int code = SQLITE_OK;
    if (InsertText(statement.get(), text, code)) {
        return true;
    }
    if (IsBusy(code)) {
        Hold(text);
        return true;
    }
    Log::Error(std::string("queue: append failed: ") + sqlite3_errmsg(connection.get()));
    return false;
}

// The oldest stored entries, up to limit, left in place until Remove gets their ids. Held texts
// have no id yet and do not appear. If reading stops early, the entries read so far are returned.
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
        // Asked for after the text, so that the size is that of the UTF-8 form just fetched. Using
        // it keeps texts with zero bytes whole.
        int size = sqlite3_column_bytes(statement.get(), 1);
        if (text != nullptr) {
            entry.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        }
        entries.push_back(std::move(entry));
    }
    if (code != SQLITE_DONE && !IsBusy(code)) {
        Log::Error(std::string("queue: read failed: ") + sqlite3_errmsg(connection.get()));
    }
    return entries;
}

// Deletes all the given ids in one transaction; on false every row is still there. An id that has
// no row counts as removed.
bool DurableQueue::Remove(const std::vector<std::int64_t>& ids) {
    if (!connection) {
        return false;
    }
    if (ids.empty()) {
        return true;
    }
    sqlite3* db = connection.get();
    auto statement = Prepare(db, "DELETE FROM queue WHERE id = ?1");
    if (!statement || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!IsBusy(sqlite3_errcode(db))) {
            Log::Error(std::string("queue: remove failed: ") + sqlite3_errmsg(db));
        }
        return false;
    }
    for (std::int64_t id : ids) {
        sqlite3_bind_int64(statement.get(), 1, id);
        if (sqlite3_step(statement.get()) != SQLITE_DONE) {
            Log::Error(std::string("queue: remove failed: ") + sqlite3_errmsg(db));
            // Finalized before the rollback, so no statement is still running when the transaction
            // ends.
            statement.reset();
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        sqlite3_reset(statement.get());
    }
    statement.reset();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(std::string("queue: remove failed: ") + sqlite3_errmsg(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Deletes all but the newest keep rows and returns how many went; held texts are not touched. With
// ids 4 to 8 and keep 2, the subquery skips 8 and 7 and finds 6, so 4, 5 and 6 go. With no more
// than keep rows it finds NULL, which no id matches, and the result is 0.
size_t DurableQueue::TrimOldest(size_t keep) {
    if (!connection) {
        return 0;
    }
    auto statement = Prepare(connection.get(),
                             "DELETE FROM queue WHERE id <= "
                             "(SELECT id FROM queue ORDER BY id DESC LIMIT 1 OFFSET ?1)");
    if (!statement) {
        return 0;
    }
    sqlite3_bind_int64(statement.get(), 1, static_cast<sqlite3_int64>(keep));
    if (const int code = sqlite3_step(statement.get()); code != SQLITE_DONE) {
        if (!IsBusy(code)) {
            Log::Error(std::string("queue: trim failed: ") + sqlite3_errmsg(connection.get()));
        }
        return 0;
    }
    return static_cast<size_t>(sqlite3_changes(connection.get()));
}

// Stored rows plus held texts. When the rows cannot be counted, the held ones alone are reported,
// so 0 does not prove that the file is empty.
size_t DurableQueue::Count() const {
    if (!connection) {
        return held.size();
    }
    auto statement = Prepare(connection.get(), "SELECT count(*) FROM queue");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return held.size();
    }
    return static_cast<size_t>(sqlite3_column_int64(statement.get(), 0)) + held.size();
}

}  // namespace engine
