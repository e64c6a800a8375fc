#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content::builder {

// The chunk's authoring commands run on a chunk asset of a content folder, as the content
// editor would: the asset is loaded through Resources, edited and saved back to its file.
enum class AuthoringCommand {
    Resize,         // the authoring grid to columns x rows
    Recalculate,    // the starting arrangement from the authoring grid
    FillRenderers,  // every part's mesh renderer
};

struct AuthoringRequest {
    std::filesystem::path contentDir;
    std::string chunkPath;  // "Chunks/a/apple", or "a/apple"
    AuthoringCommand command = AuthoringCommand::FillRenderers;
    int columns = 0;
    int rows = 0;
};

struct AuthoringResult {
    bool saved = false;
    std::string error;  // why nothing was saved
    // What the check finds in the saved chunk (a grid with empty entries makes a starting
    // arrangement the board cannot play).
    std::vector<std::string> problems;
};

AuthoringResult RunAuthoring(const AuthoringRequest& request);

}  // namespace content::builder
