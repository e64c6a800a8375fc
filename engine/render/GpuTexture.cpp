/*
 * Turns RGBA pixels, stored from the top row down, into a GL texture. Load goes through Create to
 * FromPixels; that and Update compare the byte count with the size, then leave the GL work to
 * Upload. Upload changes the texture, its size and its opacity only after its own checks pass, so
 * a rejected update leaves the previous picture in place.
 */
#include "engine/render/GpuTexture.h"

#include "engine/render/GlApi.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

// Acts on whichever texture is bound to GL_TEXTURE_2D. Mipmap filters are chosen only with
// options.mipmaps, because a texture sampled through them without its smaller levels is
// incomplete. Magnification has no mipmap filters.
void ApplyOptions(const TextureOptions& options) {
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint minFilter = options.smooth ? GL_LINEAR : GL_NEAREST;
    if (options.mipmaps) {
        minFilter = options.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, options.smooth ? GL_LINEAR : GL_NEAREST);
}

bool FitsGpu(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return width > 0 && height > 0 && width <= maxSize && height <= maxSize;
}

// Alpha is the fourth byte of each pixel: for 8 bytes, indices 3 and 7 are tested.
bool AllOpaque(const std::uint8_t* rgba, std::size_t bytes) {
    for (std::size_t alpha = 3; alpha < bytes; alpha += 4) {
        if (rgba[alpha] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace

GpuTexture::GpuTexture(ContextRef context, std::uint32_t id, int width, int height,
                       TextureOptions options)
    : context(std::move(context)), id(id), width(width), height(height), options(options) {}

GpuTexture::~GpuTexture() {
    if (id != 0 && context.Acquire()) {
        const GLuint name = id;
        glDeleteTextures(1, &name);
    }
}

std::unique_ptr<GpuTexture> GpuTexture::Create(GraphicsDevice& device, const Image& image,
                                               TextureOptions options) {
    return FromPixels(device, image.width, image.height, image.pixels, options);
}

std::unique_ptr<GpuTexture> GpuTexture::FromPixels(GraphicsDevice& device, int width, int height,
                                                   std::span<const std::uint8_t> rgba,
                                                   TextureOptions options) {
    ContextRef context(device.Context());
    if (!context.Acquire()) {
        return nullptr;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    // Owning the name from here on lets the destructor delete it on each failure below. The size
    // stays 0x0 until Upload succeeds.
    std::unique_ptr<GpuTexture> texture(new GpuTexture(context, name, 0, 0, options));
    // A 2x3 picture needs 2 * 3 * 4 = 24 bytes; with fewer, the row copies would read past the
    // span. Sizes of zero or less skip this check and are refused by FitsGpu in Upload.
    if (width > 0 && height > 0 &&
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Texture: " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
        return nullptr;
    }
    if (!texture->Upload(width, height, rgba.data())) {
        return nullptr;
    }
    return texture;
}

std::unique_ptr<GpuTexture> GpuTexture::Load(GraphicsDevice& device,
                                             const std::filesystem::path& path,
                                             TextureOptions options) {
    std::optional<Image> image = LoadImageFile(path);
    if (!image) {
        return nullptr;
    }
    return Create(device, *image, options);
}

bool GpuTexture::Update(const Image& image) {
    // Negative sizes count as 0, so they cannot wrap to a huge unsigned number; without pixels
    // they pass here and Upload rejects them.
    if (image.pixels.size() !=
        static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4) {
        Log::Error("Texture: image pixels do not match its size");
        return false;
    }
    return Upload(image.width, image.height, image.pixels.data());
}

bool GpuTexture::Upload(int newWidth, int newHeight, const std::uint8_t* rgbaTopDown) {
    if (!context.Acquire()) {
        return false;
    }
    if (!FitsGpu(newWidth, newHeight)) {
        Log::Error("Texture: size " + std::to_string(newWidth) + "x" + std::to_string(newHeight) +
                   " is empty or beyond the GPU's limit");
        return false;
    }
    // GL's first row is the bottom one: hand the rows over bottom first.
    const std::size_t stride = static_cast<std::size_t>(newWidth) * 4;
    // Null pixels leave this empty, and glTexImage2D then allocates storage without filling it.
    // Otherwise, with 3 rows, GL row 0 takes source row 2, row 1 takes 1 and row 2 takes 0.
    std::vector<std::uint8_t> bottomUp;
    if (rgbaTopDown != nullptr) {
        bottomUp.resize(stride * newHeight);
        for (int row = 0; row < newHeight; ++row) {
            std::copy_n(rgbaTopDown + stride * (newHeight - 1 - row), stride,
                        bottomUp.begin() + stride * row);
        }
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, newWidth, newHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.empty() ? nullptr : bottomUp.data());
    ApplyOptions(options);
    // The smaller levels are built from level 0, so this has to follow each new upload or they
    // would still show the old picture.
    if (options.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    width = newWidth;
    height = newHeight;
    // Null pixels count as not opaque, since the contents are undefined. Row order does not matter
    // to the test, so it reads the source directly.
    opaque = rgbaTopDown != nullptr && AllOpaque(rgbaTopDown, stride * newHeight);
    return true;
}

}  // namespace engine
