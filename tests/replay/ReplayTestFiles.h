#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace replay_test {

// An empty folder of its own for one test, under PW_TEST_TMP (or /tmp) / replay / `name`.
inline std::filesystem::path TestFolder(const std::string& name) {
    const char* tmp = std::getenv("PW_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "replay" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace replay_test
