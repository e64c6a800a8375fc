/*
 * Draws the loaded scenes and their UI into a render target, either each frame after the late
 * update or on request as a picture. Both paths follow one order: BeginFrame renews the asset
 * cache, the screen takes the target's size, SceneFrame gathers what is visible, and then come the
 * UI behind the scene, the cameras and the UI in front. The renderer and the caches are made from
 * one device and replaced together with it. The scratch SceneFrame is shared by every drawing, so
 * its contents last only until the next Gather.
 */
#include "engine/scene_render/SceneRenderer.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene_render/GpuAssetCache.h"
#include "engine/scene_render/LineRenderer.h"
#include "engine/scene_render/SceneFrame.h"
#include "engine/scene_render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Sizes the screen to a picture's size while it is drawn, so that cameras and canvases
// measure against the picture; then puts the screen back and lays the canvases out again
// (game code reads UI positions between frames).
class ScreenSizeScope {
  public:
    explicit ScreenSizeScope(const PixelSize& size) {
        if (size.width != Screen::Width() || size.height != Screen::Height()) {
            // Moves made to UI objects since the last layout are taken in at the real size.
            LayOutCanvases();
            // Stays empty when the sizes already match, which tells the destructor that there is
            // nothing to put back.
            saved = PixelSize{Screen::Width(), Screen::Height()};
            Screen::SetSize(size.width, size.height);
        }
    }
    ~ScreenSizeScope() {
        if (!saved) {
            return;
        }
        Screen::SetSize(saved->width, saved->height);
        LayOutCanvases();
    }
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

  private:
    static void LayOutCanvases() {
        for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
            canvas->UpdateLayout();
        }
    }

    std::optional<PixelSize> saved;
};

UiRect ToUiRect(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

TextAlignment LineAlignment(TextAnchor anchor) {
    const float fraction = HorizontalFraction(anchor);
    if (fraction < 0.25f) {
        return TextAlignment::Left;
    }
    return fraction > 0.75f ? TextAlignment::Right : TextAlignment::Center;
}

// An exact comparison: a transform that is off by the smallest amount counts as transformed.
bool IsIdentity(const Matrix4& m) {
    return m == Matrix4(1.0f);
}

void Accumulate(RenderStats& total, const RenderStats& more) {
    total.drawCalls += more.drawCalls;
    total.skippedItems += more.skippedItems;
}

// A strip noted as an offset and a count. Pointers would not do here, because linePoints may
// reallocate while later strips are still being added.
struct StripRange {
    size_t first = 0;
    size_t count = 0;
    float width = 0.0f;
    Color color;
};

}  // namespace

SceneRenderer::SceneRenderer(std::shared_ptr<GraphicsDevice> device)
    : scratch(std::make_unique<SceneFrame>()) {
    SetDevice(std::move(device));
}

SceneRenderer::~SceneRenderer() = default;

// Everything made from the old device is released before the device itself is replaced. Only a
// device passed in here turns on drawing every frame; one made later by EnsureDevice serves
// pictures alone.
void SceneRenderer::SetDevice(std::shared_ptr<GraphicsDevice> newDevice) {
    texts.reset();
    fonts.reset();
    assets.reset();
    renderer.reset();
    frameTarget.reset();
    device = std::move(newDevice);
    drawsFrames = device != nullptr;
    if (device) {
        MakeResources();
    }
}

// Makes a headless device the first time a picture needs one. A device whose renderer could not be
// created also gives false, and it is not tried again on later calls.
bool SceneRenderer::EnsureDevice() {
    if (!device) {
        device = GraphicsDevice::CreateHeadless();
        if (!device) {
            return false;
        }
        MakeResources();
    }
    return renderer != nullptr;
}

void SceneRenderer::MakeResources() {
    renderer = Renderer::Create(*device);
    assets = std::make_unique<GpuAssetCache>(*device);
    fonts = std::make_shared<FontLibrary>();
    texts = std::make_unique<TextTextureCache>();
    // Layout then places text by the size it is drawn at.
    UiText::SetMeasureFunction([library = std::weak_ptr<FontLibrary>(fonts)](
                                   std::string_view utf8, const FontAsset* font, float pixelSize) {
        if (auto live = library.lock()) {
            return live->Measure(utf8, font, pixelSize);
        }
        return UiText::EstimateSize(utf8, pixelSize);
    });
}

// Has to come before Gather: it invalidates pointers the asset cache handed out earlier, and the
// new number makes materials be read again.
void SceneRenderer::BeginFrame() {
    ++frameNumber;
    assets->BeginFrame(frameNumber);
}

void SceneRenderer::AfterLateUpdate() {
    if (drawsFrames && renderer) {
        // A frame target that has been set takes the place of the device's screen.
        RenderFrame(frameTarget ? *frameTarget : device->Screen());
    }
    // The pictures loaded for this frame are on the GPU now; others decode again when drawn.
    Resources::ReleaseFreshPixels();
}

SceneRenderStats SceneRenderer::RenderFrame(RenderTarget& target) {
    SceneRenderStats stats;
    const PixelSize size = target.Size();
    // Nothing is drawn and lastStats keeps the figures of the previous drawing.
    if (!renderer || size.width <= 0 || size.height <= 0) {
        return stats;
    }
    BeginFrame();
    // Comes before Gather and all drawing, so that cameras and canvases measure against the
    // target. It lasts until the function returns.
    ScreenSizeScope screen(size);
    scratch->Gather(*assets);
    // Cameras that clear only depth, or draw into part of the picture, leave the rest.
    renderer->Clear(target, Color::Black());
    DrawUi(target, true, stats);
    for (Camera* camera : scratch->cameras) {
        DrawCamera(target, *camera, *scratch, stats);
    }
    DrawUi(target, false, stats);
    lastStats = stats;
    return stats;
}

// Checks the size before EnsureDevice, so a bad request does not create a device. The callers turn
// nullptr into an empty image.
std::unique_ptr<RenderTarget> SceneRenderer::MakePictureTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SceneRenderer: picture size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not positive");
        return nullptr;
    }
    if (!EnsureDevice()) {
        return nullptr;
    }
    return RenderTarget::Create(*device, width, height);
}

Image SceneRenderer::RenderSceneToImage(int width, int height) {
    auto target = MakePictureTarget(width, height);
    if (!target) {
        return {};
    }
    RenderFrame(*target);
    return target->ReadPixels();
}

// Draws just the given camera, whatever cameras the scenes have. includeUi decides only about the
// canvases in front; those behind the scene are drawn either way.
Image SceneRenderer::RenderCameraToImage(Camera& camera, int width, int height, bool includeUi) {
    auto target = MakePictureTarget(width, height);
    if (!target) {
        return {};
    }
    SceneRenderStats stats;
    BeginFrame();
    {
        ScreenSizeScope screen({width, height});
        scratch->Gather(*assets);
        // Clears to transparent, not black as RenderFrame does, so a picture can keep its alpha
        // where nothing is drawn.
        renderer->Clear(*target, Color::Clear());
        DrawUi(*target, true, stats);
        DrawCamera(*target, camera, *scratch, stats);
        if (includeUi) {
            DrawUi(*target, false, stats);
        }
    }
    lastStats = stats;
    return target->ReadPixels();
}

// Draws meshes first, then lines and trails, then particles. frame is both source and workspace:
// the gathered lists are only read, while items, points, linePoints, strips and billboards are
// refilled for each camera.
void SceneRenderer::DrawCamera(RenderTarget& target, Camera& camera, SceneFrame& frame,
                               SceneRenderStats& stats) {
    SceneFrame& work = frame;
    const CameraView view = SceneFrame::ViewOf(camera);
    ++stats.cameras;

    work.items.clear();
    for (const auto& mesh : frame.meshes) {
        if (SceneFrame::Sees(camera, mesh.layer)) {
            work.items.push_back(mesh.item);
        }
    }
    stats.meshItems += static_cast<int>(work.items.size());
    Accumulate(stats.render, renderer->Render3D(target, view, frame.light, work.items));

    // Lines and trails: every point first, then the strips that look into them.
    std::vector<StripRange> ranges;
    work.linePoints.clear();
    for (const auto& entry : frame.lines) {
        const LineRenderer& line = *entry.component;
        const Color color = line.DrawColor();
        if (!SceneFrame::Sees(camera, entry.layer) || line.width <= 0.0f || color.a <= 0.0f) {
            continue;
        }
        line.WorldPoints(work.points);
        // A single point has no direction to draw a ribbon along.
        if (work.points.size() < 2) {
            continue;
        }
        // The offset is taken before the points are appended. A line of 3 points followed by one
        // of 5 gives the ranges 0 to 2 and 3 to 7.
        ranges.push_back({work.linePoints.size(), work.points.size(), line.width, color});
        work.linePoints.insert(work.linePoints.end(), work.points.begin(), work.points.end());
    }
    for (const auto& entry : frame.trails) {
        const TrailRenderer& trail = *entry.component;
        if (!SceneFrame::Sees(camera, entry.layer) || trail.width <= 0.0f) {
            continue;
        }
        // One piece per segment so that the colour fades along the trail.
        const auto& points = trail.Points();
        // Written as i + 1 < size because size - 1 would wrap around for an empty trail.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const float age = (points[i].age + points[i + 1].age) * 0.5f;
            // The segment takes the mean age of its two ends: ages 0.2 and 0.4 with a trail time
            // of 1 give t = 0.3, three tenths of the way to endColor. A trail time of zero uses
            // endColor outright and avoids the division.
            const float t = trail.time > 0.0f ? age / trail.time : 1.0f;
            const Color color = Color::Lerp(trail.startColor, trail.endColor, t);
            if (color.a <= 0.0f) {
                continue;
            }
            // Each segment stores both of its ends, so inner points appear twice in linePoints.
            ranges.push_back({work.linePoints.size(), 2, trail.width, color});
            work.linePoints.push_back(points[i].position);
            work.linePoints.push_back(points[i + 1].position);
        }
    }
    if (!ranges.empty()) {
        work.strips.clear();
        for (const StripRange& range : ranges) {
            LineStrip strip;
            // linePoints no longer grows from here on, so the spans stay valid through
            // RenderLines.
            strip.points =
                std::span<const Vector3>(work.linePoints.data() + range.first, range.count);
            strip.width = range.width;
            strip.color = range.color;
            work.strips.push_back(strip);
        }
        renderer->RenderLines(target, view, work.strips);
        // Counts strips, not components: a trail of 5 points adds up to 4.
        stats.lines += static_cast<int>(work.strips.size());
    }

    for (const auto& entry : frame.particles) {
        const ParticleSystem& emitter = *entry.component;
        if (!SceneFrame::Sees(camera, entry.layer)) {
            continue;
        }
        work.billboards.clear();
        const bool local = !emitter.worldSpace;
        // Particles kept in local space follow their object, so they are brought into world space
        // here. The fourth coordinate of 1 below lets the matrix's translation apply.
        const Matrix4 toWorld = local ? emitter.Owner().LocalToWorldMatrix() : Matrix4(1.0f);
        for (const auto& particle : emitter.Particles()) {
            BillboardParticle billboard;
            billboard.position =
                local ? Vector3(toWorld * Vector4(particle.position, 1.0f)) : particle.position;
            billboard.size = particle.size;
            billboard.color = particle.color;
            work.billboards.push_back(billboard);
        }
        ParticleBatch batch;
        batch.particles = work.billboards;
        renderer->RenderParticles(target, view, batch);
        ++stats.particleBatches;
    }
}

// Called twice per picture, once for the canvases behind the scene and once for the others. Images
// and texts go into one quad list in the order of the draw list, so that a text keeps its place
// between the images under and over it.
void SceneRenderer::DrawUi(RenderTarget& target, bool behindScene, SceneRenderStats& stats) {
    UiDrawList list;
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->drawBehindScene == behindScene) {
            AppendUiDrawList(*canvas, list);
        }
    }
    if (list.items.empty()) {
        return;
    }
    std::vector<UiQuad> quads;
    quads.reserve(list.items.size());
    for (const UiDrawItem& item : list.items) {
        UiQuad quad;
        quad.transform = item.transform;
        quad.color = item.color;
        if (item.kind == UiDrawItem::Kind::Quad) {
            quad.rect = ToUiRect(item.rect);
            quad.uv = ToUiRect(item.uv);
            if (item.texture) {
                // The raw pointer is enough, because the cache keeps its pointers valid until the
                // next BeginFrame.
                quad.texture = assets->TextureFor(*item.texture).get();
            }
            if (item.radialFill) {
                quad.fill = FillMethod::Radial360;
                quad.fillAmount = item.fillAmount;
                quad.fillOrigin = item.fillOrigin;
                quad.fillClockwise = item.fillClockwise;
            }
            quads.push_back(quad);
            continue;
        }
        // Glyphs are drawn at a whole raster size and the finished picture is then scaled to the
        // font size asked for. With a raster of 32 and a font size of 48, a text 200 pixels wide
        // is placed 300 wide.
        const int raster = RasterPixelSize(item.fontSize);
        const std::filesystem::path file = FontFile(item.font);
        const Font* font = fonts->Get(file, raster);
        // Without a font, or below without a texture, this text is left out and the rest of the UI
        // is still drawn.
        if (!font) {
            continue;
        }
        const auto& text = texts->Get(*device, *font, file.string(), item.text,
                                      LineAlignment(item.alignment), frameNumber);
        if (!text.texture) {
            continue;
        }
        const float scale = item.fontSize / static_cast<float>(raster);
        const Vector2 size(static_cast<float>(text.width) * scale,
                           static_cast<float>(text.height) * scale);
        Rect placed = AlignInRect(item.rect, size, item.alignment);
        // Only untransformed text at its raster size is snapped, for example from x = 10.4 to 10.
        // Under a transform or a scale, a rounded position would not land on whole pixels anyway.
        if (IsIdentity(item.transform) && std::abs(scale - 1.0f) < 1e-3f) {
            // Whole pixels keep unscaled glyphs sharp.
            placed.x = std::round(placed.x);
            placed.y = std::round(placed.y);
        }
        quad.rect = ToUiRect(placed);
        quad.texture = text.texture.get();
        quads.push_back(quad);
        ++stats.texts;
    }
    renderer->RenderUI(target, quads);
    // Texts are included here as well as in stats.texts.
    stats.uiQuads += static_cast<int>(quads.size());
}

// Prefers the running engine's renderer, whose caches already hold uploaded assets. Otherwise a
// temporary one is made, and its caches are gone when the call returns.
Image RenderCameraToImage(Camera& camera, int width, int height, bool includeUi) {
    if (Engine::HasCurrent()) {
        if (auto* system = Engine::Current().GetSystem<SceneRenderer>()) {
            return system->RenderCameraToImage(camera, width, height, includeUi);
        }
    }
    SceneRenderer temporary;
    return temporary.RenderCameraToImage(camera, width, height, includeUi);
}

bool WriteCameraPng(Camera& camera, int width, int height, const std::filesystem::path& file,
                    bool keepAlpha, std::string* error) {
    const Image image = RenderCameraToImage(camera, width, height);
    // An empty image stands for every way drawing can fail. A width of 0, for instance, is refused
    // by MakePictureTarget and ends here. error may be null, so it is tested before each use.
    if (image.Empty()) {
        if (error) {
            *error = "the camera could not be drawn at " + std::to_string(width) + "x" +
                     std::to_string(height) + " (see the log)";
        }
        return false;
    }
    if (!WritePng(file, image, keepAlpha)) {
        if (error) {
            *error = "cannot write " + file.string();
        }
        return false;
    }
    return true;
}

}  // namespace engine
