#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "tools/content/ChunkKinds.h"
#include "tools/content/VoxelGrid.h"

namespace content {

// File name ending of voxel sources.
inline constexpr std::string_view VOXEL_SOURCE_EXTENSION = ".vox.txt";

struct PaletteEntry {
    char symbol = '?';
    engine::Color color;  // as written (sRGB), alpha 1
    std::string name;
};

struct AnimationTiming {
    float duration = 0.5f;
    float delay = 0.0f;
};

// One hand-written voxel object with its chunk settings. Grid cells hold palette
// indices: cell value v (1..) is palette[v - 1].
struct VoxelSource {
    std::string file;          // where it was read from, for messages
    std::string resourceName;  // path below the sources folder without extension, "a/house"
    std::string name;
    SourceRole role = SourceRole::Level;
    ChunkType type = ChunkType::Game;
    std::optional<ChunkGroup> group;  // none only for decorations
    ChunkComplexityType complexity = ChunkComplexityType::None;
    int columns = 1;
    int rows = 1;

    bool isOverrideDistanceBetweenParts = false;
    engine::Vector2 distanceBetweenParts{0.3f, 0.3f};

    engine::Vector3 winRotation{12.0f, 0.0f, 0.0f};
    AnimationTiming winRotationTiming{0.6f, 0.0f};
    float yOffset = 0.35f;
    AnimationTiming winYOffsetTiming{0.5f, 0.0f};

    std::string backgroundSprite;
    std::vector<std::string> backgroundObjects;
    // Start and end scenery: the background pictures it is chosen for, whatever the group.
    std::vector<std::string> framedBackgrounds;
    std::uint64_t seed = 0;

    // Optional hand-placed cuts: grid x (or y, counted from the bottom) where a new column
    // (row) starts. Empty means an even cut of the bounding box.
    std::vector<int> columnCuts;
    std::vector<int> rowCuts;
    std::optional<float> voxelSize;
    engine::Color groundColor{0.55f, 0.75f, 0.42f, 1.0f};
    // The source names its ground colour ('ground'); without it a level takes its sky's.
    bool hasOwnGround = false;

    std::vector<PaletteEntry> palette;
    VoxelGrid voxels;

    const PaletteEntry& PaletteOf(std::uint8_t cell) const { return palette.at(cell - 1); }
};

// Parses the text of one source; `file` names it in errors. Throws ContentError.
VoxelSource ParseVoxelSource(std::string_view text, const std::string& file);
// Reads and parses a file. Throws ContentError when it cannot be read or parsed.
VoxelSource LoadVoxelSource(const std::filesystem::path& path);
// Every source below `folder` (recursively), sorted by resource name. Throws ContentError
// for the first bad file, or when the folder does not exist.
std::vector<VoxelSource> LoadVoxelSources(const std::filesystem::path& folder);

}  // namespace content
