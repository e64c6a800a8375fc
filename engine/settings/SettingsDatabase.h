#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Why a store could not be used; decides whether the file is set aside.
enum class StoreFailure {
    None,
    Damaged,      // not a database, failed its check, or a schema we cannot use
    Unopenable,   // exists but cannot be opened for writing
    Unavailable,  // the file may well be fine (busy, out of memory, I/O error): leave it be
};

// What became of one write. Busy: another process holds the store; NoRoom: the disk is full
// or refuses to grow the file (an I/O error); both can be tried again later and are not
// logged here. Failed: any other error (logged).
enum class WriteResult { Done, Busy, NoRoom, Failed };

// One SQLite connection with its statements prepared once. Knows nothing of fallbacks;
// StoredSettings decides what to do when opening fails. Failing reads and writes are logged.
class SettingsDatabase {
  public:
    struct OpenResult {
        std::unique_ptr<SettingsDatabase> database;  // null when opening failed
        StoreFailure failure = StoreFailure::None;
        std::string message;
    };

    static OpenResult Open(const std::filesystem::path& file);
    static OpenResult OpenInMemory();
    // A copy of the store at `file` in memory, for a store that cannot be written: it is read
    // once and never touched again. Damaged when the file is corrupt.
    static OpenResult OpenCopyInMemory(const std::filesystem::path& file);

    // How long a call waits for another process's lock before it gives up as busy. Short:
    // it is spent on the frame loop, and a busy write is kept and retried.
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 100;
    void SetBusyTimeout(int milliseconds);

    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;
    ~SettingsDatabase();

    // nullopt when the key is missing, holds another type, or the read failed.
    std::optional<int> ReadInt(std::string_view key) const;
    std::optional<float> ReadFloat(std::string_view key) const;
    std::optional<std::string> ReadString(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    WriteResult WriteInt(std::string_view key, int value);
    WriteResult WriteFloat(std::string_view key, float value);
    WriteResult WriteString(std::string_view key, std::string_view value);
    WriteResult Delete(std::string_view key);
    WriteResult DeleteAll();

  private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    explicit SettingsDatabase(std::string name) : name(std::move(name)) {}
    static OpenResult OpenAt(const std::string& location, std::string name);
    // Failure None when usable; otherwise what is wrong and how bad it is.
    OpenResult Prepare();
    OpenResult CheckExistingTable();
    OpenResult PrepareStatements();

    template <typename T, typename Extract>
    std::optional<T> Read(std::string_view key, int kind, Extract extract) const;
    template <typename Bind>
    WriteResult Write(std::string_view key, int kind, Bind bindValue);
    // Runs a statement that takes only the key; a failure other than busy is logged.
    WriteResult RunKeyStatement(sqlite3_stmt* statement, std::string_view key, const char* action);
    // Done, Busy or Failed (logged) for a step's result code.
    WriteResult Finish(int code, const char* action, std::string_view key) const;
    void LogFailure(const char* action, std::string_view key) const;

    std::string name;  // for log messages
    // Declared before the statements so that they are finalized first.
    std::unique_ptr<sqlite3, ConnectionCloser> connection;
    Statement selectValue;
    Statement upsertValue;
    Statement selectKey;
    Statement deleteKey;
    Statement deleteAll;
};

}  // namespace engine
