// Pictures (PNG through the engine's one decoder, libspng).
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string error;
    engine::DecodeImagePixels(std::span<const std::uint8_t>(data, size), error);
    return 0;
}
