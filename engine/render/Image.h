#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Pixels in memory: RGBA, 8 bits a channel, rows from the top of the picture down (the
// order of image files). Textures and read-backs convert from and to GL's bottom-up order.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    // Transparent black.
    Image(int width, int height);

    bool Empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the top. No bounds check beyond an assertion.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 color);
    void FlipVertically();
};

// PNG (engine/assets/ImageDecode.h). Nullopt with a logged error that names
// the file when it cannot be read or decoded.
std::optional<Image> LoadImageFile(const std::filesystem::path& path);
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name);

// PNG bytes of the image; keepAlpha false writes RGB only. Empty for an empty image.
std::vector<std::uint8_t> EncodePng(const Image& image, bool keepAlpha = true);
// False with a logged error when the image is empty or the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Image& image, bool keepAlpha = true);

}  // namespace engine
