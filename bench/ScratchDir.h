#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// A temporary folder of its own for one bench (the process id keeps parallel runs apart),
// empty at the start and removed afterwards.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("pw-bench-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const std::filesystem::path path;
};

}  // namespace bench
