#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace testing_support {

// Another process holding a store's write lock, as a second game instance would.
class WriteLock {
  public:
    explicit WriteLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() { Release(); }
    void Release() {
        if (db != nullptr) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }
    }

  private:
    sqlite3* db = nullptr;
};

}  // namespace testing_support
