/*
 * Collects a build's files in a temporary folder and then brings the content folder in line with
 * them. Stage reserves a name and returns the path the caller writes to; Commit, called once those
 * files are written, copies the ones that changed, removes files an earlier build listed but this
 * one did not make, and records the outcome in the manifest. The manifest is what tells the
 * build's own files from others. The destructor deletes the staging folder whether or not Commit
 * ran.
 */
#include "tools/builder/StagedOutput.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

#include "engine/assets/ResourcePath.h"
#include "tools/builder/AssetPaths.h"

namespace content::builder {

namespace {

// A file that cannot be opened gives nullopt, which differs from an empty file, so Commit still
// writes an empty file whose target is missing.
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Through a temporary file beside the target, so a failed copy never leaves half a file.
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // A failure here is not checked, because opening the temporary file then fails and is reported
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the stream state before the rename
        // and not after it.
        out.close();
        if (!out) {
            error = path.string() + ": cannot be written";
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the cleanup, which reuses ec.
        error = path.string() + ": cannot be written: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Climbs from a removed file's folder and stops at the first one that still holds something or
// cannot be read. The stop folder itself is kept even when empty.
void RemoveEmptyParents(std::filesystem::path dir, const std::filesystem::path& stop) {
    std::error_code ec;
    while (dir != stop && dir.has_parent_path() && std::filesystem::is_empty(dir, ec) && !ec) {
        std::filesystem::remove(dir, ec);
        dir = dir.parent_path();
    }
}

std::string ManifestText(const std::set<std::string>& files) {
    std::string text =
        "# Written by piecewise-content build: the files it made. The next build replaces\n"
        "# or removes these and leaves every other file alone.\n";
    // The set is sorted, so the same files give the same text and Commit can leave an unchanged
    // manifest untouched.
    for (const auto& file : files) {
        text += file + "\n";
    }
    return text;
}

}  // namespace

// A missing manifest reads as an empty set, so a first build removes nothing. Lines that are not
// valid resource paths are dropped, since Commit deletes files by these names.
std::set<std::string> ReadManifest(const std::filesystem::path& contentDir) {
    std::set<std::string> files;
    std::ifstream in(contentDir / MANIFEST_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || !engine::IsValidResourcePath(line)) {
            continue;
        }
        files.insert(line);
    }
    return files;
}

StagedOutput::StagedOutput(std::filesystem::path contentDir) : contentDir(std::move(contentDir)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "piecewise-content-XXXXXX");
    // mkdtemp replaces the X characters in the buffer, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a staging folder below " +
                                 std::filesystem::temp_directory_path().string());
    }
    stagingRoot = pattern;
}

StagedOutput::~StagedOutput() {
    // The error code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(stagingRoot, ec);
}

std::filesystem::path StagedOutput::Stage(std::string_view resourcePath,
                                          std::string_view extension) {
    if (const std::string why = engine::CheckResourcePath(resourcePath); !why.empty()) {
        throw std::invalid_argument("'" + std::string(resourcePath) + "': " + why);
    }
    const std::string relative = std::string(resourcePath) + std::string(extension);
    // The name counts with its extension, so "Sounds/pop" with ".wav" and with another extension
    // can both be staged. The manifest's own name is reserved.
    if (relative == MANIFEST_FILE || !files.insert(relative).second) {
        throw std::invalid_argument("two assets would be written to '" + relative + "'");
    }
    const std::filesystem::path path = stagingRoot / relative;
    std::filesystem::create_directories(path.parent_path());
    return path;
}

bool StagedOutput::Commit(Stats& stats, std::vector<std::string>& errors) {
    stats = {};
    const std::set<std::string> previous = ReadManifest(contentDir);
    // Starts with all of this build's files, even ones whose copy fails below, and gains the old
    // files that stay on disk.
    std::set<std::string> listed = files;
    bool ok = true;
    for (const auto& file : files) {
        const auto staged = ReadBytes(stagingRoot / file);
        if (!staged) {
            errors.push_back((stagingRoot / file).string() + ": was not written by the build");
            ok = false;
            continue;
        }
        const std::filesystem::path target = contentDir / file;
        // Equal files are not rewritten, so their modification times stay as they were.
        if (ReadBytes(target) == staged) {
            ++stats.unchanged;
            continue;
        }
        std::string error;
        if (!WriteBytes(target, *staged, error)) {
            errors.push_back(error);
            ok = false;
            continue;
        }
        ++stats.written;
    }
    for (const auto& file : previous) {
        if (files.contains(file)) {
            continue;
        }
        // If the old manifest lists a, b and c, and this build makes a, b and d but cannot write
        // d, then c is kept and stays listed. A removal that fails below also sets ok to false, so
        // the old files after it are kept too.
        if (!ok) {
            listed.insert(file);  // removed on the next successful build
            continue;
        }
        const std::filesystem::path target = contentDir / file;
        std::error_code ec;
        // remove also returns false, without an error, for a file that is already gone; it then
        // simply drops out of the manifest.
        if (std::filesystem::remove(target, ec)) {
            ++stats.removed;
            RemoveEmptyParents(target.parent_path(), contentDir);
        } else if (ec) {
            errors.push_back(target.string() + ": cannot be removed: " + ec.message());
            listed.insert(file);
            ok = false;
        }
    }
    // Written last and also after errors, so that files left in place are still known to the next
    // build.
    const std::string manifest = ManifestText(listed);
    if (ReadBytes(contentDir / MANIFEST_FILE) != manifest) {
        std::string error;
        if (!WriteBytes(contentDir / MANIFEST_FILE, manifest, error)) {
            errors.push_back(error);
            ok = false;
        }
    }
    return ok;
}

}  // namespace content::builder
