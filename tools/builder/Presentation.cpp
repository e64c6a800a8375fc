/*
 * Turns text drawings of glyphs into voxel meshes and prefabs, and adds a few white shapes built
 * from boxes. BuildPresentationAssets drives it: it makes the shared material and the shapes, then
 * reads the glyph sources in sorted order, parses each into a GlyphFont and makes one mesh and one
 * prefab per glyph. The parser checks the rows before any mesh is made, and the mesh code relies
 * on that. Bad input ends the whole run with a ContentError that names the file and line.
 */
#include "tools/builder/Presentation.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/MaterialProperties.h"
#include "tools/builder/EngineMesh.h"
#include "tools/content/ContentError.h"
#include "tools/content/MeshData.h"
#include "tools/content/VoxelGrid.h"
#include "tools/content/VoxelMesher.h"

namespace content::builder {

namespace {

// Holds two dots, so it is compared with the end of the file name; path::extension() would yield
// just ".txt".
constexpr std::string_view GLYPH_EXTENSION = ".glyphs.txt";
constexpr const char* GLYPH_MATERIAL_PATH = "Materials/Glyph";

// Strips '\r' too: sources are opened in binary mode, so files with CRLF line ends keep it, and it
// would otherwise fail the check on glyph rows. Text of nothing but blanks gives an empty string.
std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Glyph names become part of resource paths, so slashes, dots and spaces are kept out.
bool ValidName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Splits the number into bytes, red highest, and scales each to 0..1 with alpha fixed at 1. For
// example, "#ff8000" gives 1.0, about 0.502 and 0.0.
engine::Color ParseColor(const std::string& text, const std::string& file, int line) {
    unsigned value = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x", &value) != 1) {
        throw ContentError(file, line, "expected a colour #rrggbb, not '" + text + "'");
    }
    return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
            static_cast<float>((value >> 8) & 0xFF) / 255.0f,
            static_cast<float>(value & 0xFF) / 255.0f, 1.0f};
}

// Needs at least one row and rows of equal width, both ensured by ParseGlyphFont. Each '#' is
// filled through the full depth of the font.
std::shared_ptr<engine::Mesh> GlyphMesh(const GlyphSource& glyph, const GlyphFont& font) {
    const int height = static_cast<int>(glyph.rows.size());
    const int width = static_cast<int>(glyph.rows.front().size());
    VoxelGrid grid(width, height, font.depth);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            if (glyph.rows[static_cast<size_t>(row)][static_cast<size_t>(x)] == '#') {
                for (int z = 0; z < font.depth; ++z) {
                    // Text rows run downwards while y runs up, so the row is flipped: in a glyph 7
                    // rows high, row 0 lands at y = 6 and row 6 at y = 0.
                    grid.Set(x, height - 1 - row, z, 1);
                }
            }
        }
    }
    // Centred in x and z, standing on y = 0: the word's parent point is its baseline centre.
    const MeshData data = BuildVoxelMesh(
        grid, {ParseColor(font.color, font.file, 0)}, font.voxelSize,
        {static_cast<float>(width) / 2.0f, 0.0f, static_cast<float>(font.depth) / 2.0f});
    return ToEngineMesh(data, "Meshes/glyphs/" + glyph.name);
}

std::shared_ptr<engine::Prefab> MeshPrefab(const std::string& name, const std::string& path,
                                           const std::shared_ptr<engine::Mesh>& mesh,
                                           const std::shared_ptr<engine::Material>& material) {
    auto root = std::make_unique<engine::SceneObject>(name);
    root->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    root->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({material});
    auto prefab = std::make_shared<engine::Prefab>(std::move(root));
    prefab->SetResourcePath(path);
    return prefab;
}

// Plain white shapes; the scenes colour them with their materials.
void AddShapes(PresentationAssets& out) {
    const engine::Color white = engine::Color::White();
    auto add = [&](const std::string& name, const MeshData& data) {
        out.meshes.push_back(ToEngineMesh(data, "Meshes/shapes/" + name));
    };
    // One unit on each side and centred on the origin, so an object's scale is its size.
    add("Cube", BoxMesh({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, white));
    // An arrow pointing along +z, flat on the ground: a short shaft and a stepped head.
    MeshData arrow;
    arrow.Append(BoxMesh({-0.08f, 0.0f, -0.3f}, {0.08f, 0.08f, 0.05f}, white));
    // Five slices that narrow towards the tip, each starting where the last one ends: step 0 has
    // half width 0.3 from z = 0.05 to 0.14, step 4 has 0.06 from 0.41 to 0.5.
    for (int step = 0; step < 5; ++step) {
        const float half = 0.3f - 0.06f * static_cast<float>(step);
        const float z = 0.05f + 0.09f * static_cast<float>(step);
        arrow.Append(BoxMesh({-half, 0.0f, z}, {half, 0.08f, z + 0.09f}, white));
    }
    add("Arrow", arrow);
    // A felt pen standing on its tip at the origin.
    MeshData pen;
    // Each box starts at the height where the one below stops (0.12, 0.3, 1.1), so the pen has no
    // gaps.
    pen.Append(BoxMesh({-0.03f, 0.0f, -0.03f}, {0.03f, 0.12f, 0.03f}, white));
    pen.Append(BoxMesh({-0.08f, 0.12f, -0.08f}, {0.08f, 0.3f, 0.08f}, white));
    pen.Append(BoxMesh({-0.1f, 0.3f, -0.1f}, {0.1f, 1.1f, 0.1f}, white));
    pen.Append(BoxMesh({-0.11f, 1.1f, -0.11f}, {0.11f, 1.35f, 0.11f}, white));
    add("Pen", pen);
}

}  // namespace

// Reads line by line with one piece of state: current points at the glyph whose rows are being
// read, and is null outside a glyph, where settings are expected. Checks that need whole glyphs
// wait until the end.
GlyphFont ParseGlyphFont(const std::string& text, const std::string& file) {
    GlyphFont font;
    font.file = file;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    GlyphSource* current = nullptr;
    std::set<std::string> characters;
    std::set<std::string> names;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty()) {
            // A blank line closes the glyph, so its rows must follow the header without a gap.
            current = nullptr;
            continue;
        }
        // Comments start with '#'; inside a glyph, where rows start with '#' too, only those
        // with a space are comments.
        if (line[0] == '#' && (current == nullptr || line.find(' ') != std::string::npos)) {
            continue;
        }
        // Tested before the rows, so a new header may follow the last row of the previous glyph
        // directly.
        if (line.rfind("glyph ", 0) == 0) {
            std::istringstream words(line.substr(6));
            GlyphSource glyph;
            glyph.line = lineNumber;
            words >> glyph.character >> glyph.name;
            if (glyph.character.empty() || !ValidName(glyph.name)) {
                throw ContentError(file, lineNumber,
                                   "expected 'glyph <character> <name>' with a name of a-z, "
                                   "0-9, _ and -");
            }
            if (!characters.insert(glyph.character).second) {
                throw ContentError(file, lineNumber,
                                   "the character '" + glyph.character + "' has a glyph already");
            }
            if (!names.insert(glyph.name).second) {
                throw ContentError(file, lineNumber, "the name '" + glyph.name + "' is used twice");
            }
            font.glyphs.push_back(glyph);
            // Taken afresh after each push_back, because growing the vector can move the glyphs
            // and leave an older pointer dangling.
            current = &font.glyphs.back();
            continue;
        }
        // While a glyph is open, each remaining line counts as a row, so a setting placed after a
        // glyph needs a blank line before it.
        if (current) {
            if (line.find_first_not_of("#.") != std::string::npos) {
                throw ContentError(file, lineNumber, "glyph rows hold only '#' and '.'");
            }
            if (!current->rows.empty() && current->rows.front().size() != line.size()) {
                throw ContentError(file, lineNumber, "every row of a glyph has the same width");
            }
            current->rows.push_back(line);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            throw ContentError(file, lineNumber, "expected 'key = value' or 'glyph <c> <name>'");
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        try {
            if (key == "voxel.size") {
                font.voxelSize = std::stof(value);
            } else if (key == "depth") {
                font.depth = std::stoi(value);
            } else if (key == "color") {
                // Called just for its check, so that a bad colour is reported at its own line; the
                // text is kept and parsed again when meshes are made.
                ParseColor(value, file, lineNumber);
                font.color = value;
            } else {
                throw ContentError(file, lineNumber, "unknown setting '" + key + "'");
            }
        } catch (const std::logic_error&) {
            throw ContentError(file, lineNumber, "'" + value + "' is not a number");
        }
        // Runs after each setting, so the error names the line that broke the limit. The negated
        // comparison also refuses NaN, which stof can return.
        if (!(font.voxelSize > 0.0f) || font.depth < 1 || font.depth > 64) {
            throw ContentError(file, lineNumber, "voxel.size must be above 0, depth 1 to 64");
        }
    }
    size_t height = 0;
    for (const GlyphSource& glyph : font.glyphs) {
        if (glyph.rows.empty()) {
            throw ContentError(file, glyph.line, "the glyph '" + glyph.name + "' has no rows");
        }
        // A height of 0 means no glyph has been seen yet, which is unambiguous because glyphs
        // without rows were refused just above. Widths may differ from glyph to glyph.
        if (height != 0 && glyph.rows.size() != height) {
            throw ContentError(file, glyph.line, "every glyph has the same height");
        }
        height = glyph.rows.size();
    }
    return font;
}

PresentationAssets BuildPresentationAssets(const std::filesystem::path& sourcesDir) {
    PresentationAssets out;
    auto material = std::make_shared<engine::Material>();
    material->shader = "Lit";
    material->SetColor(engine::COLOR_PROPERTY, engine::Color::White());
    material->SetResourcePath(GLYPH_MATERIAL_PATH);
    out.materials.push_back(material);
    AddShapes(out);

    const std::filesystem::path folder = sourcesDir / "glyphs";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing glyphs folder is no error: the result then holds the material and the shapes
    // alone.
    if (std::filesystem::is_directory(folder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file() &&
                entry.path().filename().string().ends_with(GLYPH_EXTENSION)) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no set order; sorting keeps the order of the assets, and which of
    // two clashing files gets blamed, the same from run to run.
    std::sort(files.begin(), files.end());
    // Spans all sources, since names from different files share the same mesh and prefab paths.
    // Characters are checked per file only, so two fonts can both draw "A" under different names.
    std::set<std::string> names;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const GlyphFont font = ParseGlyphFont(text.str(), path.string());
        for (const GlyphSource& glyph : font.glyphs) {
            if (!names.insert(glyph.name).second) {
                throw ContentError(path.string(), glyph.line,
                                   "the glyph name '" + glyph.name + "' is used by another source");
            }
            // The mesh is listed as an asset and also shared with its prefab; all glyph prefabs
            // use the one material made above.
            auto mesh = GlyphMesh(glyph, font);
            out.meshes.push_back(mesh);
            out.prefabs.push_back(
                MeshPrefab("Glyph_" + glyph.name, "Glyphs/" + glyph.name, mesh, material));
        }
    }
    return out;
}

}  // namespace content::builder
