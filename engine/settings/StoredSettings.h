#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsDatabase;
enum class WriteResult;

// The player's persistent key-value settings: integers, floats and strings by key, kept in an
// SQLite file. Every Set/Delete is committed before it returns, so it survives the process
// being killed right after.
//
// Rules the game can rely on:
// - Reading a missing key gives the caller's default.
// - Reading a key stored with another type also gives the caller's default (GetFloat of an
//   integer key does not convert). Setting a key with another type replaces the old value.
// - Keys are any UTF-8 strings, compared byte for byte; the empty string is a key too.
// - The store never throws and never takes the game down: a damaged store is renamed to
//   "<file>.damaged-<time>" (with its -wal/-shm files), the error is logged and a fresh store
//   starts. A store that can be read but not written (read-only file or folder) is never moved:
//   it is copied into memory and played from there (IsInMemory()); this run's changes are not
//   kept. If no store file can be made at all, the settings live in memory for this run and an
//   error is logged. A failing read gives the default.
// - A write that finds the store busy (another process holds its lock), or that the disk has
//   no room for, is kept in memory, in order, and written on the next chance: the next write
//   or RetryPending(), which the game calls once a frame. Reads see pending writes, so the run
//   goes on with what it wrote; that is said once. No call waits more than a short moment.
//   Any other failing write is logged and dropped. A disk already full at the start cannot
//   open the store for writing: it is read into memory like a read-only one.
// - Writes still pending when the store closes get a longer wait; what is still not written
//   then goes to a side file ("<file>.pending") that the next Open applies before anything
//   else.
// - Main thread only.
class StoredSettings {
  public:
    // Opens or creates the store at `file`, creating its folders. Never null.
    static std::unique_ptr<StoredSettings> Open(const std::filesystem::path& file);
    // A store that lives in memory only; File() is empty.
    static std::unique_ptr<StoredSettings> OpenInMemory();

    // The store the game reads and writes. The app (or a test) sets it; when none is set, a
    // lazily made in-memory store is returned so that nothing crashes.
    static StoredSettings& Current();
    // Does not take ownership. A store that is destroyed while current stops being current.
    static void SetCurrent(StoredSettings* settings);

    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;
    ~StoredSettings();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // NaN and infinities are kept as they are.
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    // Strings are kept byte for byte, embedded NULs included.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // Every stored key, in byte order (for tools and checks; not needed by the game).
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The file asked for (also after falling back to memory); empty for OpenInMemory().
    const std::filesystem::path& File() const { return file; }
    bool IsInMemory() const { return inMemory; }

    // Writes pending because the store was busy; RetryPending tries them again, in order,
    // without waiting for the lock.
    size_t PendingWrites() const { return pending.size(); }
    void RetryPending();

    // How long closing waits for a busy store before it keeps the pending writes aside.
    static constexpr int FINAL_BUSY_WAIT_MS = 5000;
    void SetFinalBusyWait(int milliseconds) { finalBusyWaitMs = milliseconds; }
    // Where pending writes wait for the next start when the store stays busy to the end.
    static std::filesystem::path SideFile(const std::filesystem::path& file);

  private:
    struct Write {
        enum class Kind { Int, Float, String, Delete, DeleteAll };
        Kind kind;
        std::string key;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };

    StoredSettings(std::filesystem::path file, std::unique_ptr<SettingsDatabase> database,
                   bool inMemory);
    static std::unique_ptr<StoredSettings> FallBackToMemory(const std::filesystem::path& file);
    static std::unique_ptr<StoredSettings> OpenReadOnly(const std::filesystem::path& file,
                                                        const std::string& why);

    void Submit(Write write);
    // Every commit to the store goes through here.
    WriteResult Apply(const Write& write);
    // Queues a write behind the pending ones; an earlier pending write it overrides goes.
    void Keep(Write write);
    void NoteKept(WriteResult why);
    // Writes applied until one is busy or finds no room.
    void ApplyPending();
    // ApplyPending without waiting for the lock.
    void TryPending();
    bool WriteSideFile() const;
    void TakeSideFile();
    // The latest pending write that decides `key` (a write to it, or a DeleteAll), if any.
    const Write* PendingFor(std::string_view key) const;

    std::filesystem::path file;
    std::unique_ptr<SettingsDatabase> database;  // null only if even memory failed
    bool inMemory;
    std::deque<Write> pending;
    int finalBusyWaitMs = FINAL_BUSY_WAIT_MS;
    bool noRoomSaid = false;
    bool noRoomNow = false;
    // The side file's writes are among the pending ones; it goes once they are stored.
    bool sideFileTaken = false;
    std::chrono::steady_clock::time_point nextNoRoomTry;
};

}  // namespace engine
