#pragma once

#include <filesystem>
#include <string>

namespace content::builder {

struct SheetOptions {
    std::filesystem::path contentDir;
    std::filesystem::path out;
    int tilesPerRow = 4;
    int panelWidth = 180;
    int panelHeight = 240;
    // Only chunks whose path contains this text (all when empty).
    std::string filter;
};

// A contact sheet of every chunk of the catalogue, drawn with the engine: for a puzzle the
// whole object beside its scrambled board (the parts on the slots of the starting
// arrangement, as the level lays them out) over its background picture; for start and end
// scenery the scene across the tile. Each tile has the chunk's path below it.
// False with error set when the content does not load, there is no OpenGL or the picture
// cannot be written.
bool DrawContactSheet(const SheetOptions& options, std::string& error);

}  // namespace content::builder
