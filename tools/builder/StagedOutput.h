#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace content::builder {

// Collects a build's files in a private folder first, so that a build that fails half way
// leaves the content folder as it was. Commit then copies only files whose bytes changed
// (an unchanged rebuild touches nothing) and removes the files the previous build made that
// this one no longer makes, as listed in the content folder's manifest.
class StagedOutput {
  public:
    struct Stats {
        int written = 0;
        int unchanged = 0;
        int removed = 0;
    };

    // Throws std::runtime_error when no private folder can be made.
    explicit StagedOutput(std::filesystem::path contentDir);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    const std::filesystem::path& StagingRoot() const { return stagingRoot; }
    const std::filesystem::path& ContentDir() const { return contentDir; }

    // Where to write the file of a resource path with the given extension. Throws
    // std::invalid_argument for a path that could leave the content folder or was staged
    // before (two sources that would make the same asset).
    std::filesystem::path Stage(std::string_view resourcePath, std::string_view extension);
    size_t FileCount() const { return files.size(); }

    // False with one message per file that could not be copied or removed; files done
    // before the failure stay done, and the manifest then lists both old and new files so
    // that nothing is forgotten.
    bool Commit(Stats& stats, std::vector<std::string>& errors);

  private:
    std::filesystem::path contentDir;
    std::filesystem::path stagingRoot;
    std::set<std::string> files;  // relative to the content folder, '/' separated
};

// Files listed in a content folder's manifest; empty when it has none. Lines that name a
// path outside the folder are skipped.
std::set<std::string> ReadManifest(const std::filesystem::path& contentDir);

}  // namespace content::builder
