/*
 * Boils a content directory down to one 64-bit number, by walking the tree, sorting the relative
 * paths and mixing each file's name, size and CRC-32 into an FNV-style hash. Sorting comes before
 * mixing because directory iteration has no fixed order and the hash depends on it.
 */
#include "engine/replay/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/replay/SessionRecord.h"

namespace engine::replay {

namespace {

constexpr std::uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

void Mix(std::uint64_t& hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * FNV_PRIME;
    }
}

}  // namespace

std::uint64_t HashContent(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto relative = it->path().lexically_relative(root);
        // Only the top-level directory matches: the relative path of a nested one is, say,
        // "levels/sources", and its files are hashed.
        if (it->is_directory(ec) && relative == "sources") {
            it.disable_recursion_pending();  // the sources are the tools', not the game's
            continue;
        }
        if (it->is_regular_file(ec)) {
            files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end());
    std::uint64_t hash = FNV_OFFSET;
    std::vector<char> chunk(256 * 1024);
    for (const auto& file : files) {
        const std::string name = file.generic_string();
        // The extra byte is the string's NUL, which marks where the name ends and the size begins.
        Mix(hash, name.data(), name.size() + 1);
        std::ifstream in(root / file, std::ios::binary);
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        // The last read comes up short and sets the fail state, which ends the loop; gcount still
        // tells how many bytes it brought.
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            crc = Crc32(crc, chunk.data(), got);
            size += got;
        }
        Mix(hash, &size, sizeof(size));
        Mix(hash, &crc, sizeof(crc));
    }
    return hash;
}

}  // namespace engine::replay
