/*
 * Gives the builder tests scratch folders, file snapshots, JSON reading and writing, and one
 * shared build of the committed content. The first suite to start fills the shared folder and
 * builds it, and later suites in the same program reuse it. Copies are recorded per test and
 * deleted in TearDown, while a global environment deletes the shared folder after the last test.
 */
#include "BuilderFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>
#include "SourcePaths.h"

namespace content::builder::test {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
    const char* base = std::getenv("PW_TEST_TMP");
    // An empty PW_TEST_TMP counts as unset.
    const fs::path root =
        (base && *base ? fs::path(base) : fs::temp_directory_path() / "pw-test-tmp");
    // The process id keeps test programs that run side by side apart. Within one process a
    // repeated name wipes the earlier folder, so names must differ while both are in use.
    const fs::path dir = root / ("content_builder-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string relative = fs::relative(entry.path(), dir).generic_string();
        // Searching backwards from position 0 can match only at the start, so "sources/a/x" is
        // skipped but "Chunks/sources/x" is not.
        if (!entry.is_regular_file() || relative.rfind("sources/", 0) == 0) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[relative] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

nlohmann::ordered_json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

void WriteJson(const fs::path& file, const nlohmann::ordered_json& json) {
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(file) << json.dump(2) << "\n";
}

fs::path BuiltContentTest::built;
BuildReport BuiltContentTest::firstBuild;

namespace {

// A build is some twenty megabytes: the shared one goes when the program ends.
class RemoveBuiltContent : public ::testing::Environment {
  public:
    explicit RemoveBuiltContent(const fs::path& dir) : dir(dir) {}
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

  private:
    // Refers to the static path, which is still alive when the environment is torn down.
    const fs::path& dir;
};

}  // namespace

void BuiltContentTest::SetUpTestSuite() {
    // Each suite derived from this fixture calls this function, so a path that is already set
    // means the build has been done.
    if (!built.empty()) {
        return;
    }
    built = FreshDir("built");
    ::testing::AddGlobalTestEnvironment(new RemoveBuiltContent(built));
    fs::copy(fs::path(PW_SOURCE_CONTENT_DIR) / "sources", built / "sources",
             fs::copy_options::recursive);
    // The fonts are shipped as they are, not built; the windows name them.
    fs::copy(fs::path(PW_SOURCE_CONTENT_DIR) / "Fonts", built / "Fonts",
             fs::copy_options::recursive);
    firstBuild = Build(built);
}

fs::path BuiltContentTest::CopyOfBuilt(const std::string& name) {
    const fs::path dir = FreshDir(name);
    fs::copy(built, dir, fs::copy_options::recursive);
    copies.push_back(dir);
    return dir;
}

void BuiltContentTest::TearDown() {
    // With an error code a failed removal does not throw, and the remaining copies still get their
    // turn.
    std::error_code ec;
    for (const auto& dir : copies) {
        fs::remove_all(dir, ec);
    }
}

BuildReport BuiltContentTest::Build(const fs::path& contentDir, const fs::path& sourcesDir) {
    BuildOptions options;
    options.contentDir = contentDir;
    options.sourcesDir = sourcesDir;
    return BuildContent(options);
}

}  // namespace content::builder::test
