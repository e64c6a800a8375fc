#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/builder/Build.h"

namespace content::builder::test {

// A folder of its own below the test scratch space, empty.
std::filesystem::path FreshDir(const std::string& name);

// Every file below dir (the sources excepted) with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir);

nlohmann::ordered_json ReadJson(const std::filesystem::path& file);
void WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& json);

// The committed sources built once into a scratch folder for the whole program (removed at
// its end); tests that change files work on a copy, removed after the test.
class BuiltContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // A copy of the built folder (with its sources) to spoil.
    std::filesystem::path CopyOfBuilt(const std::string& name);
    static BuildReport Build(const std::filesystem::path& contentDir,
                             const std::filesystem::path& sourcesDir = {});

    static std::filesystem::path built;
    static BuildReport firstBuild;

  private:
    std::vector<std::filesystem::path> copies;
};

}  // namespace content::builder::test
