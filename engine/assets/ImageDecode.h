#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Pixels decoded from an image file: RGBA, 8 bits a channel, rows from the top.
struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG bytes. stb_image is compiled in this module only (ImageDecode.cpp defines
// STB_IMAGE_IMPLEMENTATION); other modules decode through this function. Nullopt with error
// set for data that is not a picture or is larger than MAX_IMAGE_SIZE on a side. The game's
// pictures are a few hundred pixels; the cap keeps a bad file from asking for gigabytes.
inline constexpr int MAX_IMAGE_SIZE = 4096;
std::optional<DecodedPixels> DecodeImagePixels(std::span<const std::uint8_t> bytes,
                                               std::string& error);

}  // namespace engine
