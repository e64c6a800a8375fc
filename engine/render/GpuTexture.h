#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/render/ContextRef.h"
#include "engine/render/Image.h"

namespace engine {

class GraphicsDevice;

struct TextureOptions {
    bool smooth = true;    // linear filtering; false: nearest
    bool repeat = false;   // wrap uv; false: clamp to the edge
    bool mipmaps = false;  // trilinear when smooth
};

// An RGBA8 texture on the GPU. Uploads flip the picture so that uv (0, 0) is its bottom
// left, as meshes expect.
class GpuTexture {
  public:
    // Nullptr with a logged error for an empty image or a size the GPU cannot hold.
    static std::unique_ptr<GpuTexture> Create(GraphicsDevice& device, const Image& image,
                                              TextureOptions options = {});
    // rgba: width x height pixels, rows from the top.
    static std::unique_ptr<GpuTexture> FromPixels(GraphicsDevice& device, int width, int height,
                                                  std::span<const std::uint8_t> rgba,
                                                  TextureOptions options = {});
    // PNG or JPG file.
    static std::unique_ptr<GpuTexture> Load(GraphicsDevice& device,
                                            const std::filesystem::path& path,
                                            TextureOptions options = {});

    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    // Replaces the picture (any size). False with a logged error when it cannot.
    bool Update(const Image& image);

    int Width() const { return width; }
    int Height() const { return height; }
    // Every pixel of the last upload is fully opaque (unknown pictures, as drawn into by a
    // render target, count as see-through).
    bool Opaque() const { return opaque; }

    // Internal: the GL texture name.
    std::uint32_t Id() const { return id; }

  private:
    friend class RenderTarget;
    GpuTexture(ContextRef context, std::uint32_t id, int width, int height, TextureOptions options);
    bool Upload(int width, int height, const std::uint8_t* rgbaTopDown);

    ContextRef context;
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;
    TextureOptions options;
};

}  // namespace engine
