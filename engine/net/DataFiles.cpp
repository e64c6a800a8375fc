/*
 * Keeps the data folder's path in one process-wide variable and reads or replaces whole text
 * files. The file functions take complete paths and do not consult that folder. Failures come back
 * in the return value, with the reason in an optional string.
 */
#include "engine/net/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path& DataFolder() {
    static std::filesystem::path folder;
    return folder;
}

void SetError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

}  // namespace

std::filesystem::path PersistentDataPath() {
    return DataFolder();
}

void SetPersistentDataPath(std::filesystem::path folder) {
    DataFolder() = std::move(folder);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* error) {
    // Binary mode keeps the bytes as stored. An empty file gives an empty string, not none.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + file.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        SetError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    return std::move(text).str();
}

bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text,
                             std::string* error) {
    std::error_code ec;
    if (file.has_parent_path()) {
        // A failure here is not reported: the open below then fails and gives the reason.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // The process id keeps two processes off each other's temporary file. It stays in the target's
    // folder because a rename cannot cross file systems.
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + temporary.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            SetError(error, "cannot write " + temporary.string() + ": " + std::strerror(errno));
            ::close(fd);
            std::filesystem::remove(temporary, ec);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The text has to reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, "cannot write " + temporary.string() + ": " + std::strerror(errno));
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is built first because the remove overwrites ec.
        SetError(error, "cannot replace " + file.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
