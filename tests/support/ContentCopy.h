#pragma once

#include <filesystem>

namespace testing_support {

// A copy of a content folder made of links to its files, so that a test can damage or remove
// one file of it and leave the tree alone.
inline void LinkContentCopy(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path copy = target / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(copy);
        } else {
            fs::create_directories(copy.parent_path());
            fs::create_symlink(entry.path(), copy);
        }
    }
}

}  // namespace testing_support
