#pragma once

#include <cstdint>
#include <filesystem>

namespace engine::replay {

// A hash of the content the game reads: every file under `root` but the level sources, by
// relative path, size and CRC-32 of its bytes, in path order. A record made with other
// content cannot be replayed.
std::uint64_t HashContent(const std::filesystem::path& root);

}  // namespace engine::replay
