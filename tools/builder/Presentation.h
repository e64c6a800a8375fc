#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"

namespace content::builder {

// One glyph of a glyph source: its character (UTF-8), its file name and its rows, top first.
struct GlyphSource {
    std::string character;
    std::string name;
    std::vector<std::string> rows;
    int line = 0;
};

struct GlyphFont {
    std::string file;
    float voxelSize = 0.1f;
    int depth = 2;
    std::string color = "#ffffff";
    std::vector<GlyphSource> glyphs;
};

// Reads a `.glyphs.txt` source (format in content/sources/README.md). Throws ContentError
// naming the file and line.
GlyphFont ParseGlyphFont(const std::string& text, const std::string& file);

// The assets of the presentation tools' demos: a glyph mesh and glyph prefab
// (`Glyphs/<name>`, mesh, renderer with the glyph material) per glyph of every
// `glyphs/*.glyphs.txt` source, the glyph material, and the plain shapes the demo scenes
// are built from (`Meshes/shapes/*`).
struct PresentationAssets {
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::vector<std::shared_ptr<engine::Prefab>> prefabs;
    std::vector<std::shared_ptr<engine::Material>> materials;
};
PresentationAssets BuildPresentationAssets(const std::filesystem::path& sourcesDir);

}  // namespace content::builder
