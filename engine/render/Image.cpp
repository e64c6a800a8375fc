/*
 * Holds RGBA pictures in memory and moves them from and to image files. Reading runs from
 * LoadImageFile, which takes in the whole file, to DecodeImage, which wraps the decoder's pixels
 * in an Image. Writing runs from WritePng to EncodePng, which collects the encoder's output in a
 * byte vector before a file is opened. Failures come back as nullopt, an empty vector or false,
 * not as exceptions of this code's own.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/assets/ImageDecode.h"
#include "engine/core/Log.h"

// Pictures are decoded by the one decoder in engine_assets; stb writes the PNGs we make
// ourselves (snapshots, previews), never reads outside data.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Negative sizes become 0 before the multiplication, where a cast to size_t would turn them into
// huge values. The pixel count uses this->width and this->height because the bare names are the
// unclamped parameters. A 2 x 3 image gets 24 bytes.
Image::Image(int width, int height)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height) * 4,
             0) {}

Rgba8 Image::At(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    // Four bytes a pixel, row after row: in an image 4 wide, x 1, y 2 starts at byte (2 * 4 + 1) *
    // 4 = 36. The cast makes the whole sum size_t, so large images don't overflow int.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::Set(int x, int y, Rgba8 color) {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
}

void Image::FlipVertically() {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 trade places and row 2
    // stays; with no rows, bottom starts at -1 and nothing runs.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + top * stride, pixels.begin() + (top + 1) * stride,
                         pixels.begin() + bottom * stride);
    }
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::string error;
    std::optional<DecodedPixels> decoded = DecodeImagePixels(bytes, error);
    if (!decoded) {
        // The name serves only this message; it has no influence on decoding.
        Log::Error("Image " + std::string(name) + ": " + error);
        return std::nullopt;
    }
    Image image;
    image.width = decoded->width;
    image.height = decoded->height;
    image.pixels = std::move(decoded->rgba);
    return image;
}

std::optional<Image> LoadImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Image " + path.string() + ": cannot open file");
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Image " + path.string() + ": cannot read file");
        return std::nullopt;
    }
    return DecodeImage(bytes, path.string());
}

namespace {

// Write callback for stb: context is the vector whose address EncodePng passes in. Appending keeps
// the output whole even when it arrives in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image, bool keepAlpha) {
    std::vector<std::uint8_t> png;
    // The fields are public, so the buffer may disagree with the size; stb trusts the size and
    // would read past a short buffer.
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) *
                                                    static_cast<std::size_t>(image.height) * 4) {
        return png;
    }
    if (keepAlpha) {
        stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4);
        return png;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() / 4 * 3);
    // Copies bytes i to i + 2 and leaves out alpha at i + 3, without blending the colour. Four
    // pixels shrink from 16 bytes to 12.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        rgb.insert(rgb.end(), image.pixels.begin() + i, image.pixels.begin() + i + 3);
    }
    stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 3, rgb.data(),
                           image.width * 3);
    return png;
}

bool WritePng(const std::filesystem::path& path, const Image& image, bool keepAlpha) {
    const std::vector<std::uint8_t> png = EncodePng(image, keepAlpha);
    if (png.empty()) {
        Log::Error("PNG " + path.string() + ": nothing to write (empty image)");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // then, as well as a failed open.
    out.close();
    if (!out) {
        Log::Error("PNG " + path.string() + ": cannot write file");
        return false;
    }
    return true;
}

}  // namespace engine
