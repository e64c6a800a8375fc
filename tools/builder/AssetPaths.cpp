/*
 * Builds the resource paths and part names of generated content by joining fixed folder prefixes
 * with source names; nothing here touches the disk.
 */
#include "tools/builder/AssetPaths.h"

namespace content::builder {

// A decoration is filed by its plain name; every other role keeps the folders in resourceName.
std::string PrefabPathOf(const VoxelSource& source) {
    if (source.role == SourceRole::Decoration) {
        return DecorationPathOf(source.name);
    }
    return "Chunks/" + source.resourceName;
}

std::string MeshPathOf(const VoxelSource& source, std::string_view objectName) {
    return "Meshes/" + source.resourceName + "/" + std::string(objectName);
}

std::string BackgroundPathOf(std::string_view backgroundName) {
    return "Backgrounds/" + std::string(backgroundName);
}

std::string DecorationPathOf(std::string_view decorationName) {
    return "Decorations/" + std::string(decorationName);
}

std::string PartObjectName(int column, int row) {
    return "Piece_" + std::to_string(column) + "_" + std::to_string(row);
}

}  // namespace content::builder
