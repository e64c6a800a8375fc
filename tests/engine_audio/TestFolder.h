/*
 * Builds a path from a root, a fixed subfolder, the given name and the process id, so that test
 * programs running side by side do not collide. Leftovers at that path are cleared first.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder for one test, under PW_TEST_TMP when ctest sets it; removed afterwards.
class TestFolder {
  public:
    explicit TestFolder(const std::string& name) {
        const char* root = std::getenv("PW_TEST_TMP");
        path = std::filesystem::path(root ? root : testing::TempDir()) / "engine_audio" /
               (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};
