#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

// A first-in first-out queue of texts kept in an SQLite file: every Append is committed
// before it returns, so what was appended survives the process being killed; entries leave
// only through Remove. A file that is damaged or not a queue of ours is set aside
// ("<file>.damaged-<time>") and a fresh queue starts; a file that cannot be written (read-only)
// is left as it is and, like a file that cannot be made at all, the queue lives in memory for
// this run. Failures are logged, never thrown. Main thread only.
//
// No call waits for another process's lock: an append that finds the file busy is held in
// memory, in order, and stored by a later Append or Flush once the file is free (at most
// MAX_HELD are held; beyond that the oldest go, and that is logged). Appends still held when
// the queue closes go to a side file ("<file>.pending") that the next Open stores first.
//
// Entry ids grow within one queue file only: a fresh file (or an in-memory queue) starts them
// again at 1. Identity() tells queues apart: a random text made with the file and kept in it,
// fresh for every in-memory queue, so (identity, id) names one entry for good.
class DurableQueue {
  public:
    struct Entry {
        std::int64_t id = 0;
        std::string text;
    };

    static constexpr size_t MAX_HELD = 10000;
    // On the way out the held appends get a last, short wait for the lock.
    static constexpr int FINAL_BUSY_WAIT_MS = 1000;

    static std::unique_ptr<DurableQueue> Open(const std::filesystem::path& file);
    static std::unique_ptr<DurableQueue> OpenInMemory();

    DurableQueue(const DurableQueue&) = delete;
    DurableQueue& operator=(const DurableQueue&) = delete;
    ~DurableQueue();

    // False when the text could be neither stored nor held (logged).
    bool Append(std::string_view text);
    // Stores the held appends if the file is free now; never waits.
    void Flush();
    // The oldest stored entries, at most `limit`, oldest first (none while the file is busy).
    std::vector<Entry> Front(size_t limit) const;
    // Removes the entries with these ids in one transaction.
    bool Remove(const std::vector<std::int64_t>& ids);
    // Stored and held entries.
    size_t Count() const;
    size_t Held() const { return held.size(); }
    // Removes the oldest stored entries beyond the newest `keep`; how many went.
    size_t TrimOldest(size_t keep);

    static std::filesystem::path SideFile(const std::filesystem::path& file);

    const std::string& Identity() const { return identity; }
    bool IsInMemory() const { return inMemory; }
    const std::filesystem::path& File() const { return file; }

  private:
    struct Closer {
        void operator()(sqlite3* connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, Closer>;
    enum class Failure { None, Busy, Damaged, Unusable };
    struct Connected {
        Connection connection;
        std::string identity;
        Failure failure = Failure::None;
        std::string error;
    };

    DurableQueue(std::filesystem::path file, Connection connection, bool inMemory,
                 std::string identity);
    static Connected Connect(const std::string& location);
    // A queue that found its file busy at open connects on a later Flush.
    void Reconnect();
    // Stores the held appends in one transaction; false when the file is busy.
    bool StoreHeld();
    void Hold(std::string_view text);
    bool WriteSideFile() const;
    void TakeSideFile();

    std::filesystem::path file;
    std::string identity;
    Connection connection;
    bool inMemory;
    std::deque<std::string> held;
    size_t droppedHeld = 0;
    // The side file's entries are among the held ones; it goes once they are stored.
    bool sideFileTaken = false;
    std::chrono::steady_clock::time_point nextConnectAt;
};

}  // namespace engine
