/*
 * Gives a settings test its own scratch folder, a store path inside it and a log capture. The
 * folder is emptied and created while the fixture is being constructed, and TearDown removes it
 * again if the test passed.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "support/LogCapture.h"

namespace settings_test {

using LogCapture = testing_support::LogCapture;

// A fresh scratch folder per test, under PW_TEST_TMP when the test runner sets it.
inline std::filesystem::path MakeTestDir() {
    const char* root = std::getenv("PW_TEST_TMP");
    std::filesystem::path base = root != nullptr && *root != '\0'
                                     ? std::filesystem::path(root)
                                     : std::filesystem::temp_directory_path() / "pw-test-tmp";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two runs of the same test at once out of each other's folder.
    std::string name = std::string("engine_settings-") + info->test_suite_name() + "-" +
                       info->name() + "-" + std::to_string(getpid());
    // Parameterized tests have '/' in their names, which would turn one folder into nested ones.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class SettingsTest : public ::testing::Test {
  protected:
    // A failed test leaves its folder behind to be looked at.
    void TearDown() override {
        if (!HasFailure()) {
            // With an error code the removal reports failure without throwing.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

    // Must stay above storePath, which is initialised from it.
    std::filesystem::path dir = MakeTestDir();
    std::filesystem::path storePath = dir / "settings.db";
    LogCapture log;
};

}  // namespace settings_test
