// piecewise-voxel-preview: draws every voxel source into one PNG contact sheet.
#include <CLI/CLI.hpp>
#include <iostream>

#include "SourcePaths.h"
#include "tools/content/Catalogue.h"
#include "tools/content/ContentError.h"
#include "tools/content/preview/ContactSheet.h"

// Loads and checks the whole source folder before narrowing it, then builds the chosen sources and
// draws them into one sheet. A source that fails to load ends the run with no picture, while one
// that fails to build is reported and left out, so the others can still be drawn.
int main(int argc, char** argv) {
    CLI::App app{"Draws the voxel content sources into a contact sheet"};
    std::string out;
    std::string sources = std::string(PW_SOURCE_CONTENT_DIR) + "/sources";
    std::string filter;
    content::preview::SheetOptions options;
    app.add_option("--out", out, "PNG file to write")->required();
    app.add_option("--sources", sources, "folder of .vox.txt sources")->capture_default_str();
    app.add_option("--filter", filter, "only sources whose path contains this text");
    app.add_option("--columns", options.tilesPerRow, "tiles per row")->capture_default_str();
    app.add_option("--panel", options.panelSize, "panel size in pixels")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    int status = 0;
    std::vector<content::VoxelSource> all;
    try {
        all = content::LoadVoxelSources(sources);
    } catch (const content::ContentError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    // Catalogue problems are only printed; they leave the exit code alone.
    for (const auto& problem : content::CatalogueProblems(all)) {
        std::cerr << "warning: " << problem << "\n";
    }
    // Runs on the full list, so --filter cannot change which sources take part.
    content::TakeGroundsFromScenery(all);
    std::vector<content::ChunkModel> models;
    for (const auto& source : all) {
        // Case-sensitive substring match on the resource name, which has no extension: "house"
        // keeps "a/house", "house.vox" does not.
        if (!filter.empty() && source.resourceName.find(filter) == std::string::npos) {
            continue;
        }
        try {
            models.push_back(content::BuildChunk(source));
        } catch (const content::ContentError& error) {
            std::cerr << error.what() << "\n";
            // Remembered until the end, so scripts see the failure even though a sheet was
            // written.
            status = 1;
        }
    }
    const auto sheet = content::preview::ContactSheet(models, options);
    if (!sheet.WritePng(out)) {
        std::cerr << out << ": cannot be written\n";
        return 1;
    }
    std::cout << "wrote " << models.size() << " chunks to " << out << "\n";
    return status;
}
