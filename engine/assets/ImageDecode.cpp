#include "engine/assets/ImageDecode.h"

#include <algorithm>
#include <climits>

// The one place that compiles stb_image for content. PNG only: its JPEG decoder reads out of
// bounds on bad files (found by fuzzing) and the game has no JPEG. A bad file cannot ask for
// a picture larger than any texture could hold.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Above the game's own cap, so that the header read below can name an oversized picture.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

static_assert(engine::MAX_IMAGE_SIZE <= STBI_MAX_DIMENSIONS);

namespace engine {

namespace {
// stb_image copies an empty PNG data chunk from a null buffer (undefined behaviour, found by
// fuzzing); such a file is refused before it gets there. Our pictures never have one.
bool HasEmptyPngDataChunk(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) {
        return false;
    }
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) |
                                     (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        const bool data = bytes[at + 4] == 'I' && bytes[at + 5] == 'D' && bytes[at + 6] == 'A' &&
                          bytes[at + 7] == 'T';
        if (data && length == 0) {
            return true;
        }
        if (length > bytes.size()) {
            return false;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}
}  // namespace

std::optional<DecodedPixels> DecodeImagePixels(std::span<const std::uint8_t> bytes,
                                               std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is too large";
        return std::nullopt;
    }
    if (HasEmptyPngDataChunk(bytes)) {
        error = "cannot decode the picture (an empty image data chunk)";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is read from the header first, so that an oversized picture costs nothing.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &channels)) {
        error = std::string("cannot decode the picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width > MAX_IMAGE_SIZE || height > MAX_IMAGE_SIZE) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                ", larger than " + std::to_string(MAX_IMAGE_SIZE) + " on a side";
        return std::nullopt;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
    if (!data) {
        error = std::string("cannot decode the picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width > MAX_IMAGE_SIZE || height > MAX_IMAGE_SIZE) {
        stbi_image_free(data);
        error = "the picture is larger than " + std::to_string(MAX_IMAGE_SIZE) + " on a side";
        return std::nullopt;
    }
    DecodedPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return pixels;
}

}  // namespace engine
