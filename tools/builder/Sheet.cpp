/*
 * Draws a PNG grid with one tile for each catalogue chunk whose path contains the filter text.
 * DrawContactSheet checks the options, points Resources at the content folder and hands over to
 * SheetPainter. Its Run loads the catalogue, sets up one camera and one light, sizes the sheet,
 * then calls DrawChunk for each path. DrawChunk instantiates the prefab, frames it, renders it and
 * blends the result onto the sheet, and the instance is gone before the next tile starts. The free
 * functions above the class measure, arrange and composite, and keep no state of their own.
 */
#include "tools/builder/Sheet.h"

#include <algorithm>
#include <cmath>

#include "SourcePaths.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/scene_render/SceneRenderer.h"
#include "game/board/Chunk.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"
#include "game/levels/Generator.h"
#include "tools/builder/AssetPaths.h"
#include "tools/builder/ContentTypes.h"
#include "tools/builder/ResourceScope.h"

namespace content::builder {

namespace {

using engine::Handle;
using engine::Image;
using engine::Rgba8;
using engine::SceneObject;
using engine::Vector3;

constexpr int LABEL_HEIGHT = 20;
constexpr int GAP = 8;
// Vertical angle in degrees; Frame derives the horizontal one from the aspect ratio.
constexpr float FOV = 30.0f;
constexpr float PITCH = 12.0f;  // degrees down, about where the game's camera looks from
const Rgba8 SHEET_BACKGROUND{38, 40, 46, 255};
const Rgba8 NO_PICTURE{70, 76, 88, 255};

// Box around the live, drawn meshes.
engine::Bounds DrawnBounds(const SceneObject& root) {
    engine::Bounds bounds;
    bool any = false;
    for (const auto& renderer : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const auto filter = renderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) {
            continue;
        }
        const engine::Bounds world = renderer->WorldBounds();
        // The first box replaces the default one, which would otherwise pull the origin into the
        // result. Later boxes grow it in place, and the comma expression then yields the grown
        // box.
        bounds = any ? (bounds.Encapsulate(world), bounds) : world;
        any = true;
    }
    return bounds;
}

// Backs the camera off until the box fits both ways with an 8% margin. With extents (1, 1, 0.5)
// and aspect 0.75, height needs 1.08 / 0.268 = 4.03 and width 1.08 / 0.201 = 5.37, so width
// decides and the distance is 5.87.
void Frame(engine::Camera& camera, const engine::Bounds& bounds, float aspect) {
    const float halfVertical = FOV * 0.5f * engine::Math::DEG_TO_RAD;
    const float halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    const float fitHeight = bounds.extents.y * 1.08f / std::tan(halfVertical);
    const float fitWidth = bounds.extents.x * 1.08f / std::tan(halfHorizontal);
    // The depth extent is added so that the near side of the box, which looks larger than its
    // centre, still fits.
    const float distance = std::max(fitHeight, fitWidth) + bounds.extents.z;
    SceneObject& object = camera.Owner();
    object.SetEulerAngles({PITCH, 0.0f, 0.0f});
    // Forward follows the rotation, so the angles have to be set first.
    object.SetPosition(bounds.center - object.Forward() * distance);
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = distance * 3.0f;
}

// The level's layout: every part of the starting arrangement on its slot's board position.
void LayOutBoard(game::Chunk& chunk, const engine::Vector2& levelGaps) {
    const game::ChunkInfo& info = chunk.GetChunkInfo();
    const engine::Vector2 gap =
        info.isOverrideDistanceBetweenParts ? info.distanceBetweenParts : levelGaps;
    const auto home = chunk.AllParts();
    const auto start = chunk.RandomPartColumns();
    // All slot positions are gathered before any part moves, because they are derived from where
    // the parts stand at home.
    std::vector<std::vector<Vector3>> slots;
    for (size_t i = 0; i < home->size(); ++i) {
        const int rows = (*home)[i].Count();
        auto& column = slots.emplace_back();
        for (int j = 0; j < rows; ++j) {
            column.push_back((*home)[i][j]->Owner().Position() +
                             Vector3(game::Level::SlotOffset(static_cast<int>(i),
                                                             static_cast<int>(home->size())) *
                                         gap.x,
                                     game::Level::SlotOffset(j, rows) * gap.y, 0.0f));
        }
    }
    // A starting arrangement with more columns or rows than the home layout makes at() throw
    // std::out_of_range.
    for (size_t i = 0; i < start->size(); ++i) {
        for (int j = 0; j < (*start)[i].Count(); ++j) {
            (*start)[i][j]->Owner().SetPosition(slots.at(i).at(j));
        }
    }
}

// Linear mix with an opaque result: 200 under 100 at alpha 0.25 gives 175. The bytes are promoted
// to int, so a negative difference is fine.
Rgba8 Blend(Rgba8 under, Rgba8 over, float alpha) {
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * alpha));
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

// The background picture scaled to cover the panel (as the game fits it to the screen
// height), or a plain colour.
void PaintBackdrop(Image& sheet, int x0, int y0, int w, int h, const engine::Texture* picture) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba8 color = NO_PICTURE;
            if (picture && picture->width > 0 && picture->height > 0) {
                // Picture pixels per panel pixel, taken from the height alone and used for both
                // axes to keep proportions. A 1920 x 960 picture on a 360 x 240 tile gives 4, so
                // the tile shows columns 240 to 1676, centred.
                const float scale = static_cast<float>(picture->height) / h;
                // A picture too narrow for the tile repeats its edge columns through the clamp.
                const int px =
                    std::clamp(static_cast<int>((x - w * 0.5f) * scale + picture->width * 0.5f), 0,
                               picture->width - 1);
                const int py = std::clamp(static_cast<int>(y * scale), 0, picture->height - 1);
                // Relies on tightly packed rows of four bytes per pixel; the fourth is ignored.
                const std::uint8_t* p = &picture->pixels[(py * picture->width + px) * 4];
                color = {p[0], p[1], p[2], 255};
            }
            sheet.Set(x0 + x, y0 + y, color);
        }
    }
}

// Does no clipping, so the panel must lie within the sheet. Fully transparent pixels leave the
// backdrop showing.
void PastePanel(Image& sheet, int x0, int y0, const Image& panel) {
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            const Rgba8 p = panel.At(x, y);
            if (p.a > 0) {
                sheet.Set(x0 + x, y0 + y, Blend(sheet.At(x0 + x, y0 + y), p, p.a / 255.0f));
            }
        }
    }
}

// Uses only the alpha of the text image, as coverage for a fixed light colour. Labels can be
// longer than a tile, hence the clipping at the sheet's edges.
void PasteText(Image& sheet, int x0, int y0, const Image& text) {
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) {
                continue;
            }
            sheet.Set(sx, sy,
                      Blend(sheet.At(sx, sy), {235, 238, 245, 255}, text.At(x, y).a / 255.0f));
        }
    }
}

// State shared by all tiles of one sheet. Run has to fill in the renderer and camera before
// DrawChunk uses them.
class SheetPainter {
  public:
    explicit SheetPainter(const SheetOptions& options) : options(options) {}

    bool Run(std::string& error);

  private:
    bool DrawChunk(const std::string& path, int index, Image& sheet, std::string& error);

    // Held by reference, so the caller's options must outlive the painter.
    const SheetOptions& options;
    engine::Engine engine;
    // Owned by the engine member; this is only a view of it.
    engine::SceneRenderer* renderer = nullptr;
    Handle<engine::Camera> camera;
    // Used when the level prefab or its component cannot be loaded.
    engine::Vector2 levelGaps{0.3f, 0.3f};
    std::unique_ptr<engine::Font> font;
};

bool SheetPainter::DrawChunk(const std::string& path, int index, Image& sheet, std::string& error) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab || !prefab->Root().GetComponent<game::BaseChunk>()) {
        // Returning true keeps the sheet going; this tile stays plain background without a label.
        return true;  // the check reports what does not load
    }
    const Handle<SceneObject> instance = engine::Instantiate(prefab->Root());
    // Null for scenery, which has a BaseChunk but no Chunk; that picks the branch below.
    const Handle<game::Chunk> chunk = instance->GetComponent<game::Chunk>();
    const int tileWidth = options.panelWidth * 2;
    const int tileHeight = options.panelHeight + LABEL_HEIGHT;
    // With 4 tiles per row and 180 x 240 panels, index 5 is column 1, row 1: x0 = 8 + 368 = 376
    // and y0 = 8 + 268 = 276.
    const int x0 = GAP + (index % options.tilesPerRow) * (tileWidth + GAP);
    const int y0 = GAP + (index / options.tilesPerRow) * (tileHeight + GAP);
    const engine::Texture* picture = nullptr;
    if (chunk && chunk->GetChunkInfo().backgroundSprite) {
        picture = chunk->GetChunkInfo().backgroundSprite->texture.get();
    }
    // Has to come before the panels, which are blended over it.
    PaintBackdrop(sheet, x0, y0, tileWidth, options.panelHeight, picture);

    bool drawn = true;
    if (chunk) {
        // One camera for both panels, framing the spread board (the larger of the two).
        LayOutBoard(*chunk, levelGaps);
        // Measured after the layout, since spreading the parts changes the bounds.
        Frame(*camera, DrawnBounds(*instance),
              static_cast<float>(options.panelWidth) / options.panelHeight);
        const Image board =
            renderer->RenderCameraToImage(*camera, options.panelWidth, options.panelHeight);
        // Swaps the separate parts for the whole object, leaving the camera alone so both panels
        // share one scale.
        chunk->ObjectParentTransform()->SetActive(false);
        chunk->FullObject()->SetActive(true);
        const Image whole =
            renderer->RenderCameraToImage(*camera, options.panelWidth, options.panelHeight);
        drawn = !board.Empty() && !whole.Empty();
        // The whole object goes on the left, although the board was rendered first.
        PastePanel(sheet, x0, y0, whole);
        PastePanel(sheet, x0 + options.panelWidth, y0, board);
    } else {
        // Start and end scenery: no board, the whole tile for the scene.
        Frame(*camera, DrawnBounds(*instance), static_cast<float>(tileWidth) / options.panelHeight);
        const Image scene = renderer->RenderCameraToImage(*camera, tileWidth, options.panelHeight);
        drawn = !scene.Empty();
        PastePanel(sheet, x0, y0, scene);
    }
    // Removed at once, and before the failure return, so that it cannot appear in the next tile's
    // render.
    engine::DestroyImmediate(instance);
    if (!drawn) {
        error = path + ": could not be drawn (see the log)";
        return false;
    }
    // Without a font the sheet is still made, only unlabelled.
    if (font) {
        PasteText(sheet, x0 + 4, y0 + options.panelHeight + 2, font->Rasterize(path));
    }
    return true;
}

bool SheetPainter::Run(std::string& error) {
    auto generator = engine::Resources::Load<game::Generator>(GENERATOR_PATH);
    if (!generator) {
        error = options.contentDir.string() + ": the catalogue does not load (see the log)";
        return false;
    }
    if (auto level = engine::Resources::Load<engine::Prefab>(LEVEL_PATH)) {
        if (auto component = level->Root().GetComponent<game::Level>()) {
            levelGaps = {component->xDistanceBetweenParts, component->yDistanceBetweenParts};
        }
    }
    std::vector<std::string> paths;
    for (const auto& path : generator->allChunks) {
        // An empty filter is found at position 0 of any path, so it keeps every chunk.
        if (path.find(options.filter) != std::string::npos) {
            paths.push_back(path);
        }
    }
    renderer = static_cast<engine::SceneRenderer*>(
        &engine.AddSystem(std::make_unique<engine::SceneRenderer>()));
    auto cameraObject = SceneObject::Create("SheetCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = FOV;
    // Transparent, so that PastePanel lets the backdrop through wherever nothing was drawn.
    camera->clearColor = engine::Color::Clear();
    auto lightObject = SceneObject::Create("SheetLight");
    lightObject->SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto light = lightObject->AddComponent<engine::Light>();
    light->intensity = 0.75f;
    light->ambientColor = {0.45f, 0.45f, 0.48f, 1.0f};
    // The game ships its font with the content; a content folder made elsewhere may lack it.
    for (const std::filesystem::path& dir :
         {options.contentDir, std::filesystem::path(PW_SOURCE_CONTENT_DIR)}) {
        // The requested content folder comes first; the second is tried only while no font has
        // been loaded.
        if (!font && std::filesystem::is_regular_file(dir / engine::Font::DEFAULT_FONT_PATH)) {
            font = engine::Font::Load(dir / engine::Font::DEFAULT_FONT_PATH, 13);
        }
    }

    const int count = static_cast<int>(paths.size());
    // Rounds up: 9 chunks at 4 per row give (9 + 3) / 4 = 3 rows. With no chunks, the sheet still
    // has room for one tile.
    const int rows = std::max(1, (count + options.tilesPerRow - 1) / options.tilesPerRow);
    const int columns = std::min(std::max(count, 1), options.tilesPerRow);
    Image sheet(GAP + columns * (options.panelWidth * 2 + GAP),
                GAP + rows * (options.panelHeight + LABEL_HEIGHT + GAP));
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            sheet.Set(x, y, SHEET_BACKGROUND);
        }
    }
    for (int i = 0; i < count; ++i) {
        // The first tile that cannot be drawn ends the run before any picture is written.
        if (!DrawChunk(paths[i], i, sheet, error)) {
            return false;
        }
    }
    if (!engine::WritePng(options.out, sheet, false)) {
        error = options.out.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

// The lower limits also keep the divisors in the tile and scale arithmetic above zero. The scope
// is declared before the painter, so the painter and what it holds are destroyed while Resources
// still points at this content folder.
bool DrawContactSheet(const SheetOptions& options, std::string& error) {
    if (options.tilesPerRow < 1 || options.panelWidth < 16 || options.panelHeight < 16) {
        error = "the sheet needs at least one tile per row and panels of 16 pixels or more";
        return false;
    }
    RegisterContentTypes();
    ResourceRootScope scope(options.contentDir);
    SheetPainter painter(options);
    return painter.Run(error);
}

}  // namespace content::builder
