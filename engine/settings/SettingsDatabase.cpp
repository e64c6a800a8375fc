#include "engine/settings/SettingsDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
// How a value is stored; kept in its own column so that a read of another type is recognised.
constexpr int KIND_INT = 1;
// These numbers are saved in the files: renumbering them would make stored values read as absent
// or as another type.
constexpr int KIND_FLOAT = 2;
constexpr int KIND_STRING = 3;

// How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY.
constexpr int BUSY_TIMEOUT_MS = SettingsDatabase::DEFAULT_BUSY_TIMEOUT_MS;

// The value column has no declared type, so SQLite keeps what was bound: the text "12" stays text
// and is not turned into a number. The primary key on key is also what the upsert's ON
// CONFLICT(key) relies on.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// Gives 0 when there is no settings table, so a missing table is an answer and not an error.
constexpr const char* COLUMN_COUNT_SQL = "SELECT count(*) FROM pragma_table_info('settings')";
// Must match the columns in CREATE_TABLE_SQL (key, kind, value); otherwise a table made here would
// be taken for damaged at the next opening.
constexpr int COLUMN_COUNT = 3;
constexpr const char* SELECT_VALUE_SQL = "SELECT kind, value FROM settings WHERE key = ?1";
// One autocommit statement: a write costs one commit and nothing more.
constexpr const char* UPSERT_VALUE_SQL =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Looks at the key alone, so a value of whatever kind counts as present.
constexpr const char* SELECT_KEY_SQL = "SELECT 1 FROM settings WHERE key = ?1";
constexpr const char* DELETE_KEY_SQL = "DELETE FROM settings WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM settings";

// The low byte of an extended code is its primary code: SQLITE_READONLY_DBMOVED is 1032, and 1032
// & 0xff is 8, SQLITE_READONLY. Codes not listed, such as a busy file or an I/O error, say nothing
// about the content and become Unavailable.
StoreFailure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreFailure::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return StoreFailure::Unopenable;
        default:
            return StoreFailure::Unavailable;
    }
}

// While opening, a plain SQL error can only come from a table that is not ours.
StoreFailure ClassifySchema(int code) {
    // Classify alone would put SQLITE_ERROR under Unavailable.
    return (code & 0xff) == SQLITE_ERROR ? StoreFailure::Damaged : Classify(code);
}

// Tells a lock, which may be gone on a later try, from a real failure. Extended codes count too:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A disk that is full, or a file that may not grow, fails writes with these.
bool IsNoRoom(int code) {
    return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR;
}

// The connection is null when SQLite could not even allocate a handle; then only the code can be
// put into words. Otherwise the text belongs to the latest call on the connection, so ask before
// making another.
std::string ErrorText(sqlite3* connection, int code) {
    return connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
}

// "file:" URI of an absolute path, read as a file that never changes.
std::string ImmutableUri(const std::filesystem::path& absolute) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : absolute.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Each byte is escaped by itself. A '?' is 0x3F and becomes %3F; left as it is, it
            // would end the path and begin the parameters. The unsigned type keeps bytes from 0x80
            // up valid for isalnum and for the index into HEX.
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 0xf];
        }
    }
    // Being immutable, the file is read without locks and without a -shm file.
    return uri + "?immutable=1";
}

// Keeps the statement's read transaction from outliving the call.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement(statement) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    // A reset keeps the bindings, and text bound as SQLITE_STATIC still points into the caller's
    // memory, so every use must bind its parameters again before it steps.
    ~ResetOnExit() { sqlite3_reset(statement); }

  private:
    sqlite3_stmt* statement;
};

// A string_view of an empty string may have no data; SQLite would bind that as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC means no copy is made: the text must stay alive until the statement has been
    // stepped. The explicit size keeps zero bytes inside the text.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement that yields at most one text cell; the cell, or the failing code.
struct SingleText {
    int code = SQLITE_OK;
    std::string text;
};

// Reads the first row only, so a check that finds several problems reports one. No row and a NULL
// cell both give SQLITE_OK with empty text.
SingleText QuerySingleText(sqlite3* connection, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    SingleText result;
    result.code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    if (result.code != SQLITE_OK) {
        return result;
    }
    const int code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        // Copied here because the pointer dies with the statement when it is finalized.
        result.text = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        result.code = SQLITE_OK;
    } else {
        result.code = code == SQLITE_DONE ? SQLITE_OK : code;
    }
    sqlite3_finalize(raw);
    return result;
}
}  // namespace

// sqlite3_close_v2 also accepts a connection whose statements are still open and frees it after
// the last of them, so connection and statements may be destroyed in either order.
void SettingsDatabase::ConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::~SettingsDatabase() = default;

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file) {
    // An absolute path can never be read as ":memory:" or as a "file:" URI.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        return {nullptr, StoreFailure::Unavailable, ec.message()};
    }
    // Opened by its absolute path, but named in messages as the caller wrote it.
    return OpenAt(absolute.string(), file.string());
}

// Takes the same path as a file, so the table and statements are ready on return.
SettingsDatabase::OpenResult SettingsDatabase::OpenInMemory() {
    return OpenAt(":memory:", "the in-memory store");
}

SettingsDatabase::OpenResult SettingsDatabase::OpenCopyInMemory(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        return {nullptr, StoreFailure::Unavailable, ec.message()};
    }
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(absolute.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    std::unique_ptr<sqlite3, ConnectionCloser> source(raw);
    if (code == SQLITE_OK) {
        // In a folder that cannot be written, a WAL store cannot make its -shm file; nobody
        // can write it then either, so it may be read as unchanging.
        code = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        // On a full disk the -shm file cannot be made either.
        if ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY ||
            IsNoRoom(code)) {
            raw = nullptr;
            code = sqlite3_open_v2(ImmutableUri(absolute).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
            source.reset(raw);
        } else {
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK) {
        return {nullptr, Classify(code), ErrorText(raw, code)};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    SingleText check = QuerySingleText(raw, "PRAGMA quick_check");
    if (check.code != SQLITE_OK) {
        return {nullptr, Classify(check.code), ErrorText(raw, check.code)};
    }
    if (check.text != "ok") {
        return {nullptr, StoreFailure::Damaged, "failed its check: " + check.text};
    }

    OpenResult copy = OpenInMemory();
    if (!copy.database) {
        return copy;
    }
    sqlite3* target = copy.database->connection.get();
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", raw, "main");
    if (backup == nullptr) {
        return {nullptr, StoreFailure::Unavailable, ErrorText(target, sqlite3_errcode(target))};
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        return {nullptr, Classify(stepped), sqlite3_errstr(stepped)};
    }
    copy.database->name = file.string() + " (a copy in memory)";
    // The statements prepared before the copy point at the table it replaced.
    if (OpenResult existing = copy.database->CheckExistingTable();
        existing.failure != StoreFailure::None) {
        return existing;
    }
    if (const int made = sqlite3_exec(target, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
        made != SQLITE_OK) {
        return {nullptr, ClassifySchema(made), "schema unusable: " + ErrorText(target, made)};
    }
    if (OpenResult prepared = copy.database->PrepareStatements();
        prepared.failure != StoreFailure::None) {
        return prepared;
    }
    return copy;
}

// Replaces the timeout set at opening. With 0 or less SQLite does not wait, and a locked store
// gives Busy at once.
void SettingsDatabase::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(connection.get(), milliseconds);
}

// Without SQLite's mutex, a store must not be used by two threads at the same time. The database
// is put into the result last, so a result that carries a failure has no database.
SettingsDatabase::OpenResult SettingsDatabase::OpenAt(const std::string& location,
                                                      std::string name) {
    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(std::move(name)));
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(location.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    database->connection.reset(raw);  // a handle comes back even on failure
    if (code != SQLITE_OK) {
        return {nullptr, Classify(code), ErrorText(raw, code)};
    }
    OpenResult result = database->Prepare();
    if (result.failure != StoreFailure::None) {
        // Leave a damaged store exactly as found: no checkpoint into it on close.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        return result;
    }
    result.database = std::move(database);
    return result;
}

SettingsDatabase::OpenResult SettingsDatabase::Prepare() {
    sqlite3* db = connection.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // SQLite quietly falls back to read-only when the file cannot be written.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return {nullptr, StoreFailure::Unopenable, "the file is read-only"};
    }

    // Checked before anything is written, so a damaged file is set aside untouched. This also
    // reads the WAL that a killed process left behind.
    SingleText check = QuerySingleText(db, "PRAGMA quick_check");
    if (check.code != SQLITE_OK) {
        return {nullptr, Classify(check.code), ErrorText(db, check.code)};
    }
    if (check.text != "ok") {
        return {nullptr, StoreFailure::Damaged, "failed its check: " + check.text};
    }

    // A table of ours is left as it is; anything else under its name is set aside.
    if (OpenResult existing = CheckExistingTable(); existing.failure != StoreFailure::None) {
        return existing;
    }

    // A store made just now has nothing a power cut could take: its switch to WAL needs no
    // flushes to disk.
    if (QuerySingleText(db, "PRAGMA page_count").text == "0") {
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    }
    // WAL with synchronous=NORMAL: a commit is in the OS before the call returns, so it
    // survives a killed process, and needs no fsync. A power cut may lose the last writes.
    SingleText journal = QuerySingleText(db, "PRAGMA journal_mode=WAL");
    if (journal.code != SQLITE_OK) {
        return {nullptr, Classify(journal.code), ErrorText(db, journal.code)};
    }
    if (const int code = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        code != SQLITE_OK) {
        return {nullptr, Classify(code), ErrorText(db, code)};
    }
    if (selectValue) {
        return {};
    }
    if (const int code = sqlite3_exec(db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
        code != SQLITE_OK) {
        return {nullptr, ClassifySchema(code), "schema unusable: " + ErrorText(db, code)};
    }
    return PrepareStatements();
}

// Success has two forms: the table is missing and no statement was prepared, or it fits and all of
// them were. Prepare tells them apart by selectValue.
SettingsDatabase::OpenResult SettingsDatabase::CheckExistingTable() {
    sqlite3* db = connection.get();
    SingleText columns = QuerySingleText(db, COLUMN_COUNT_SQL);
    if (columns.code != SQLITE_OK) {
        return {nullptr, ClassifySchema(columns.code), ErrorText(db, columns.code)};
    }
    if (columns.text == "0") {
        return {};  // not made yet
    }
    // Extra columns could be NOT NULL without default and fail every write later.
    if (columns.text != std::to_string(COLUMN_COUNT)) {
        // The count is compared as text: a table with a fourth column gives "4" against "3" and
        // ends here.
        return {nullptr, StoreFailure::Damaged, "schema unusable: unexpected settings columns"};
    }
    // Preparing needs no write, and fails on missing columns or a key that is not unique.
    return PrepareStatements();
}

// May run again on the same store: each reset finalizes the statement it replaces. It stops at the
// first failure, and the callers then give up the whole store.
SettingsDatabase::OpenResult SettingsDatabase::PrepareStatements() {
    sqlite3* db = connection.get();
    const std::pair<Statement*, const char*> statements[] = {
        {&selectValue, SELECT_VALUE_SQL}, {&upsertValue, UPSERT_VALUE_SQL},
        {&selectKey, SELECT_KEY_SQL},     {&deleteKey, DELETE_KEY_SQL},
        {&deleteAll, DELETE_ALL_SQL},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // Stored before the code is tested; after a failure raw is null, which leaves this
        // statement empty.
        statement->reset(raw);
        if (code != SQLITE_OK) {
            return {nullptr, ClassifySchema(code), "schema unusable: " + ErrorText(db, code)};
        }
    }
    return {};
}

// Gives nullopt for a missing key, another kind, a value that extract refuses, or an error, and
// only the error is logged. Kinds are not converted: a value from WriteInt is absent to ReadFloat.
template <typename T, typename Extract>
std::optional<T> SettingsDatabase::Read(std::string_view key, int kind, Extract extract) const {
    sqlite3_stmt* statement = selectValue.get();
    ResetOnExit reset(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) {
        LogFailure("read", key);
        return std::nullopt;
    }
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        if (sqlite3_column_int(statement, 0) != kind) {
            return std::nullopt;
        }
        // The result is built before the reset runs, while the row and its text pointer are still
        // valid.
        return extract(statement);
    }
    if (code != SQLITE_DONE) {
        LogFailure("read", key);
    }
    return std::nullopt;
}

std::optional<int> SettingsDatabase::ReadInt(std::string_view key) const {
    return Read<int>(key, KIND_INT, [](sqlite3_stmt* statement) -> std::optional<int> {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        // The column holds 64 bits. A stored 3000000000 is above the largest 32-bit int,
        // 2147483647, and reads as absent instead of being cut to a wrong number.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    });
}

std::optional<float> SettingsDatabase::ReadFloat(std::string_view key) const {
    return Read<float>(key, KIND_FLOAT, [](sqlite3_stmt* statement) -> std::optional<float> {
        // SQLite stores a NaN as NULL.
        if (sqlite3_column_type(statement, 1) == SQLITE_NULL) {
            // Without this case sqlite3_column_double would turn the NULL into 0.0.
            return std::numeric_limits<float>::quiet_NaN();
        }
        // A float widens to double without loss, so the cast back gives the value that was
        // written.
        return static_cast<float>(sqlite3_column_double(statement, 1));
    });
}

std::optional<std::string> SettingsDatabase::ReadString(std::string_view key) const {
    return Read<std::string>(
        key, KIND_STRING, [](sqlite3_stmt* statement) -> std::optional<std::string> {
            // The text is fetched before its size, since fetching may convert the value and the
            // size must be that of the converted text. Using the size keeps zero bytes inside the
            // string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            const int size = sqlite3_column_bytes(statement, 1);
            return text != nullptr ? std::string(text, static_cast<std::size_t>(size))
                                   : std::string();
        });
}

// True for a key of another kind too, so a typed read may still find nothing. An error is logged
// and counts as absent.
bool SettingsDatabase::Has(std::string_view key) const {
    sqlite3_stmt* statement = selectKey.get();
    ResetOnExit reset(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) {
        LogFailure("look up", key);
        return false;
    }
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        LogFailure("look up", key);
    }
    return code == SQLITE_ROW;
}

WriteResult SettingsDatabase::Finish(int code, const char* action, std::string_view key) const {
    if (code == SQLITE_DONE) {
        return WriteResult::Done;
    }
    if (IsBusy(code)) {
        return WriteResult::Busy;
    }
    if (IsNoRoom(code)) {
        return WriteResult::NoRoom;
    }
    LogFailure(action, key);
    return WriteResult::Failed;
}

// Kind and value are replaced by one statement, so a key can change type: WriteString over an
// earlier WriteInt leaves a single row of kind 3. The binds stop at the first that fails, and
// nothing is written then.
template <typename Bind>
WriteResult SettingsDatabase::Write(std::string_view key, int kind, Bind bindValue) {
    sqlite3_stmt* statement = upsertValue.get();
    ResetOnExit reset(statement);
    if (BindText(statement, 1, key) != SQLITE_OK ||
        sqlite3_bind_int(statement, 2, kind) != SQLITE_OK || bindValue(statement, 3) != SQLITE_OK) {
        LogFailure("write", key);
        return WriteResult::Failed;
    }
    return Finish(sqlite3_step(statement), "write", key);
}

WriteResult SettingsDatabase::WriteInt(std::string_view key, int value) {
    return Write(key, KIND_INT, [value](sqlite3_stmt* statement, int index) {
        return sqlite3_bind_int(statement, index, value);
    });
}

WriteResult SettingsDatabase::WriteFloat(std::string_view key, float value) {
    return Write(key, KIND_FLOAT, [value](sqlite3_stmt* statement, int index) {
        // The row keeps KIND_FLOAT beside the NULL, which is how ReadFloat knows it for a NaN.
        return std::isnan(value) ? sqlite3_bind_null(statement, index)
                                 : sqlite3_bind_double(statement, index, value);
    });
}

WriteResult SettingsDatabase::WriteString(std::string_view key, std::string_view value) {
    return Write(key, KIND_STRING, [value](sqlite3_stmt* statement, int index) {
        // Not copied: the caller's text has to last only until Write returns, as the step happens
        // inside it.
        return BindText(statement, index, value);
    });
}

// For statements whose one parameter is the key; action is just the verb for the log.
WriteResult SettingsDatabase::RunKeyStatement(sqlite3_stmt* statement, std::string_view key,
                                              const char* action) {
    ResetOnExit reset(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) {
        LogFailure(action, key);
        return WriteResult::Failed;
    }
    return Finish(sqlite3_step(statement), action, key);
}

// Deleting a key that is not there is Done as well, since the statement succeeds without touching
// a row.
WriteResult SettingsDatabase::Delete(std::string_view key) {
    return RunKeyStatement(deleteKey.get(), key, "delete");
}

// With the table's default collation the order is by bytes, so "Zoom" comes before "audio".
std::vector<std::string> SettingsDatabase::Keys() const {
    std::vector<std::string> keys;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection.get(), "SELECT key FROM settings ORDER BY key", -1, &raw,
                           nullptr) != SQLITE_OK) {
        Log::Error("stored settings: cannot list the keys of " + name + ": " +
                   sqlite3_errmsg(connection.get()));
        return keys;
    }
    // Finalizes the statement on return; it is made for this call alone, so it needs no
    // ResetOnExit.
    Statement statement(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    }
    return keys;
}

WriteResult SettingsDatabase::DeleteAll() {
    sqlite3_stmt* statement = deleteAll.get();
    ResetOnExit reset(statement);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        return WriteResult::Done;
    }
    if (IsBusy(code)) {
        return WriteResult::Busy;
    }
    if (IsNoRoom(code)) {
        return WriteResult::NoRoom;
    }
    Log::Error("stored settings: cannot delete all keys in " + name + ": " +
               sqlite3_errmsg(connection.get()));
    return WriteResult::Failed;
}

// Gives, for example: stored settings: cannot write "volume" in settings.db: database or disk is
// full. The last part is the connection's latest error, so call this straight after the call that
// failed.
void SettingsDatabase::LogFailure(const char* action, std::string_view key) const {
    std::string message = "stored settings: cannot ";
    message += action;
    message += " \"";
    message += key;
    message += "\" in " + name + ": " + sqlite3_errmsg(connection.get());
    Log::Error(message);
}

}  // namespace engine
