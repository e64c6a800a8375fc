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

// PNG bytes, decoded by libspng; every module decodes pictures through this function. Nullopt
// with error set for data that is not a PNG or is larger than MAX_IMAGE_SIZE on a side. The
// game's pictures are a few hundred pixels; the cap, checked on the header before anything is
// allocated, keeps a bad file from asking for more than 64 MiB.
inline constexpr int MAX_IMAGE_SIZE = 4096;
std::optional<DecodedPixels> DecodeImagePixels(std::span<const std::uint8_t> bytes,
                                               std::string& error);

}  // namespace engine
