#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/builder/StagedOutput.h"

namespace content::builder {

struct BuildOptions {
    std::filesystem::path contentDir;
    // Where the voxel sources are; empty means contentDir/sources.
    std::filesystem::path sourcesDir;
    // One line per source while it works, and a summary; none for silence.
    std::ostream* progress = nullptr;
};

struct BuildReport {
    bool ok = false;
    int puzzles = 0;
    int scenery = 0;
    int decorations = 0;
    int uiPictures = 0;
    StagedOutput::Stats files;
    // Each names the file and the problem. Any error means nothing was written.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Turns every voxel source into its content asset (chunks with their meshes, decorations,
// backgrounds) and writes the shared materials, the level asset, the lock settings, the win
// effect and the chunk catalogue. Either every file is written or, on an error, none; files
// whose bytes would not change are left untouched.
BuildReport BuildContent(const BuildOptions& options);

}  // namespace content::builder
