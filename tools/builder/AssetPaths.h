#pragma once

#include <string>
#include <string_view>

#include "tools/content/VoxelSource.h"

namespace content::builder {

// Where the builder puts what it makes, as resource paths below the content folder.
inline constexpr std::string_view GENERATOR_PATH = "Generator";
inline constexpr std::string_view GENERATOR_PREFABS_INFO_PATH = "GeneratorPrefabsInfo";
inline constexpr std::string_view OBJECT_PART_SETTINGS_PATH = "ObjectPartSettings";
inline constexpr std::string_view LEVEL_PATH = "Level";
inline constexpr std::string_view WIN_EFFECT_PATH = "Effects/WinConfetti";

inline constexpr std::string_view PART_MATERIAL_PATH = "Materials/Part";
inline constexpr std::string_view OBJECT_MATERIAL_PATH = "Materials/Object";
inline constexpr std::string_view GROUND_MATERIAL_PATH = "Materials/Ground";
inline constexpr std::string_view DECORATION_MATERIAL_PATH = "Materials/Decoration";

// Lists every file the last build wrote, so that the next one can remove what it no longer
// makes without touching anyone else's content.
inline constexpr std::string_view MANIFEST_FILE = "GeneratedFiles.txt";

// "a/apple" -> "Chunks/a/apple"; decorations go to "Decorations/<name>".
std::string PrefabPathOf(const VoxelSource& source);
// "Meshes/a/apple/Piece_0_1".
std::string MeshPathOf(const VoxelSource& source, std::string_view objectName);
std::string BackgroundPathOf(std::string_view backgroundName);
std::string DecorationPathOf(std::string_view decorationName);

// The scene object name of the part whose home is (column, row), row 0 at the bottom.
std::string PartObjectName(int column, int row);

}  // namespace content::builder
