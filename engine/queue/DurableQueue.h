#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

// A first-in first-out queue of texts kept in an SQLite file: every Append is committed
// before it returns, so what was appended survives the process being killed; entries leave
// only through Remove. A file that cannot be used is set aside ("<file>.damaged-<time>") and
// a fresh queue starts; when no file can be made at all the queue lives in memory for this
// run. Failures are logged, never thrown. Main thread only.
class DurableQueue {
  public:
    struct Entry {
        std::int64_t id = 0;
        std::string text;
    };

    static std::unique_ptr<DurableQueue> Open(const std::filesystem::path& file);
    static std::unique_ptr<DurableQueue> OpenInMemory();

    DurableQueue(const DurableQueue&) = delete;
    DurableQueue& operator=(const DurableQueue&) = delete;
    ~DurableQueue();

    // False when the text could not be stored (logged).
    bool Append(std::string_view text);
    // The oldest entries, at most `limit`, oldest first.
    std::vector<Entry> Front(size_t limit) const;
    // Removes the entries with these ids in one transaction.
    bool Remove(const std::vector<std::int64_t>& ids);
    size_t Count() const;
    // Removes the oldest entries beyond the newest `keep`; how many went.
    size_t TrimOldest(size_t keep);

    bool IsInMemory() const { return inMemory; }
    const std::filesystem::path& File() const { return file; }

  private:
    struct Closer {
        void operator()(sqlite3* connection) const;
    };
    DurableQueue(std::filesystem::path file, std::unique_ptr<sqlite3, Closer> connection,
                 bool inMemory);
    static std::unique_ptr<sqlite3, Closer> Connect(const std::string& location, std::string& error,
                                                    bool& damaged);

    std::filesystem::path file;
    std::unique_ptr<sqlite3, Closer> connection;
    bool inMemory;
};

}  // namespace engine
