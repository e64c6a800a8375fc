#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GlContext;
class RenderTarget;

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// An SDL window with an OpenGL 3.3 core context. Every GPU resource (mesh, texture,
// render target, renderer) is made from a device and may outlive it safely: once the
// device is gone its resources just stop touching the GPU.
class GraphicsDevice {
  public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // A visible, resizable, high-DPI aware window. Nullptr (with a logged error) when no
    // window or no GL 3.3 core context can be made.
    static std::unique_ptr<GraphicsDevice> CreateWindowed(std::string_view title,
                                                          int width = DEFAULT_WIDTH,
                                                          int height = DEFAULT_HEIGHT);
    // A hidden window for drawing off screen. Without a display (no DISPLAY or
    // WAYLAND_DISPLAY, no SDL_VIDEODRIVER chosen) it asks SDL for the "offscreen" driver,
    // and falls back to it when the default driver fails. Nullptr with a logged error
    // when no GL is possible.
    static std::unique_ptr<GraphicsDevice> CreateHeadless();

    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Size of the window's framebuffer in pixels (larger than WindowSize on high-DPI screens).
    PixelSize DrawableSize() const;
    // Size of the window in screen units, the space of SDL's pointer events.
    PixelSize WindowSize() const;
    bool IsHeadless() const { return headless; }

    // The window's own framebuffer as a render target; its size follows DrawableSize.
    RenderTarget& Screen();

    void SwapBuffers();
    // True when the driver accepted the setting.
    bool SetVsync(bool enabled);
    // Waits until the GPU has finished all submitted work.
    void Finish();

    // Where renderers made from this device keep their linked programs between starts
    // (empty, the default: nowhere). Set before the renderer is made.
    void SetProgramCacheFolder(std::filesystem::path folder) { programCache = std::move(folder); }
    const std::filesystem::path& ProgramCacheFolder() const { return programCache; }

    // GL_RENDERER and GL_VERSION, for logs.
    std::string Description() const;

    // Internal: the context shared (weakly) with the resources made from this device.
    const std::shared_ptr<GlContext>& Context() const { return context; }

  private:
    GraphicsDevice(std::shared_ptr<GlContext> context, bool headless);
    static std::unique_ptr<GraphicsDevice> Create(std::string_view title, int width, int height,
                                                  bool headless);

    std::shared_ptr<GlContext> context;
    std::unique_ptr<RenderTarget> screen;
    bool headless = false;
    std::filesystem::path programCache;
};

}  // namespace engine
