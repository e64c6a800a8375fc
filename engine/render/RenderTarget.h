#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/ContextRef.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

namespace engine {

class GpuTexture;

// Where drawing goes: an off-screen colour (RGBA8) and depth (24 bit) buffer of any size,
// or a device's window (GraphicsDevice::Screen).
class RenderTarget {
  public:
    // Nullptr with a logged error for a size of 0 or beyond the GPU's limit.
    static std::unique_ptr<RenderTarget> Create(GraphicsDevice& device, int width, int height);

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    PixelSize Size() const;
    bool IsScreen() const { return colorTexture == nullptr; }

    // Off-screen targets only; keeps the old size and logs an error when it cannot.
    bool Resize(int width, int height);

    // The colour buffer, rows from the top (flipped from GL's bottom-up order) so it can go
    // straight to WritePng. Empty when the device is gone. Read the screen before
    // SwapBuffers: afterwards its contents are undefined.
    Image ReadPixels() const;

    // The colour buffer as a texture (uv (0, 0) at its bottom left) to draw elsewhere; null
    // for the screen.
    const GpuTexture* ColorTexture() const { return colorTexture.get(); }

    // Internal: binds the framebuffer and returns false when the device is gone.
    bool Bind() const;

  private:
    friend class GraphicsDevice;
    RenderTarget(ContextRef context);  // the screen
    RenderTarget(ContextRef context, std::uint32_t framebuffer, std::uint32_t depth,
                 std::unique_ptr<GpuTexture> color);
    bool Allocate(int width, int height);

    ContextRef context;
    std::uint32_t framebuffer = 0;
    std::uint32_t depthBuffer = 0;
    std::unique_ptr<GpuTexture> colorTexture;
};

}  // namespace engine
