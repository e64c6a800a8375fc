#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
class FontLibrary;
class GpuAssetCache;
class GraphicsDevice;
class Renderer;
class RenderTarget;
class SceneFrame;
class TextTextureCache;

// What one drawn picture held.
struct SceneRenderStats {
    int cameras = 0;
    int meshItems = 0;  // sub-meshes handed to the renderer, over every camera
    int lines = 0;
    int particleBatches = 0;
    int uiQuads = 0;
    int texts = 0;
    RenderStats render;  // of the 3D passes
};

// Draws the loaded scenes in the frame loop's drawing phase: the backdrop canvases
// (Canvas::drawBehindScene), every enabled camera by increasing depth (mesh renderers, line
// renderers, trails and particle emitters on the layers it sees), then every other root
// canvas on top. Assets become GPU resources on first use and again when they change
// (GpuAssetCache); texts are drawn with stb_truetype into textures kept in a small cache.
//
// With a device it draws every frame into the device's window, or into the frame target
// when one is set. Without one it draws nothing in the frame loop; an off-screen request
// (RenderCameraToImage) then opens a hidden device of its own and keeps it for later
// requests.
//
// While it has a device it measures UI text with the font it draws with
// (UiText::SetMeasureFunction).
class SceneRenderer : public EngineSystem {
  public:
    explicit SceneRenderer(std::shared_ptr<GraphicsDevice> device = nullptr);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void AfterLateUpdate() override;

    // The device drawn with every frame (null: none). GPU caches and the frame target
    // belong to the old device and are dropped.
    void SetDevice(std::shared_ptr<GraphicsDevice> device);
    GraphicsDevice* Device() const { return device.get(); }
    // Draw the frames into this off-screen target instead of the window (null: the window).
    void SetFrameTarget(std::shared_ptr<RenderTarget> target) { frameTarget = std::move(target); }

    // Everything the cameras see, then the UI, into target. Sizes the screen to the target
    // for the duration when they differ (cameras and canvases measure against it).
    SceneRenderStats RenderFrame(RenderTarget& target);

    // One camera over the backdrop canvases (the other canvases only when asked) into an
    // off-screen picture of width x height, rows from the top. Empty with a logged error
    // when no device can be had or the size is not possible.
    Image RenderCameraToImage(Camera& camera, int width, int height, bool includeUi = false);
    // RenderFrame into an off-screen picture of width x height, rows from the top.
    Image RenderSceneToImage(int width, int height);

    // For tests: the caches, null until a device exists.
    const GpuAssetCache* AssetCache() const { return assets.get(); }
    const TextTextureCache* TextCache() const { return texts.get(); }
    const SceneRenderStats& LastStats() const { return lastStats; }

  private:
    // A device for off-screen work; made hidden when there is none. False when impossible.
    bool EnsureDevice();
    // An off-screen target of the picture size; nullptr (logged) when it cannot be made.
    std::unique_ptr<RenderTarget> MakePictureTarget(int width, int height);
    void MakeResources();
    void BeginFrame();
    void DrawCamera(RenderTarget& target, Camera& camera, SceneFrame& frame,
                    SceneRenderStats& stats);
    // The root canvases that draw behind the scene, or those that draw over it.
    void DrawUi(RenderTarget& target, bool behindScene, SceneRenderStats& stats);

    std::shared_ptr<GraphicsDevice> device;
    bool drawsFrames = false;
    std::shared_ptr<RenderTarget> frameTarget;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GpuAssetCache> assets;
    std::shared_ptr<FontLibrary> fonts;
    std::unique_ptr<TextTextureCache> texts;
    std::unique_ptr<SceneFrame> scratch;
    std::int64_t frameNumber = 0;
    SceneRenderStats lastStats;
};

// Off-screen pictures through the running engine's SceneRenderer (a temporary one with a
// hidden device when the engine has none).
Image RenderCameraToImage(Camera& camera, int width, int height, bool includeUi = false);
// The same written as PNG (RGB, or RGBA with keepAlpha). False with error set.
bool WriteCameraPng(Camera& camera, int width, int height, const std::filesystem::path& file,
                    bool keepAlpha = false, std::string* error = nullptr);

}  // namespace engine
