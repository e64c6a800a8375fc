/*
 * Moves a store file and its companions out of the way so that a new store can begin at the old
 * path. A name that is free for the whole set is picked first, then the main file is renamed, and
 * only then do the companions follow it. Failures come back as text in the returned struct.
 */
#include "engine/settings/StoreFiles.h"

#include <array>
#include <ctime>
#include <system_error>

namespace engine {
namespace {
constexpr std::array<const char*, 2> COMPANION_SUFFIXES = {"-wal", "-shm"};
constexpr int MAX_NAME_ATTEMPTS = 1000;

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link still counts as taken.
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".damaged-" + TimeStamp());
    for (int attempt = 1; attempt <= MAX_NAME_ATTEMPTS; ++attempt) {
        // The first try is the bare time stamp, the second ends in "-2"; after 1000 taken names
        // the caller gets an empty path.
        const std::filesystem::path candidate =
            attempt == 1 ? base : WithSuffix(base, "-" + std::to_string(attempt));
        bool taken = Exists(candidate);
        for (const char* suffix : COMPANION_SUFFIXES) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
    return {};
}
}  // namespace

MovedStore MoveStoreAside(const std::filesystem::path& file) {
    MovedStore result;
    result.file = FreeAsideName(file);
    if (result.file.empty()) {
        result.error = "no free name to move it to";
        return result;
    }
    std::error_code ec;
    std::filesystem::rename(file, result.file, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    // Set before the companions are handled, so moved can be true together with an error: the main
    // file has already left its old path.
    result.moved = true;
    for (const char* suffix : COMPANION_SUFFIXES) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) {
            continue;
        }
        std::filesystem::rename(companion, WithSuffix(result.file, suffix), ec);
        if (ec && !std::filesystem::remove(companion, ec)) {
            result.error = "cannot move or remove " + companion.string() + ": " + ec.message();
            return result;
        }
    }
    return result;
}

}  // namespace engine
