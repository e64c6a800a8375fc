#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct MovedStore {
    bool moved = false;
    std::filesystem::path file;  // where the store went
    std::string error;           // why it could not be moved
};

// Renames a store file to "<file>.damaged-<local time>" (a counter is added if that is taken),
// and its -wal/-shm files along with it so that SQLite still pairs them. A companion that cannot
// be renamed is removed: left behind, an old WAL would be replayed into the fresh store.
MovedStore MoveStoreAside(const std::filesystem::path& file);

}  // namespace engine
