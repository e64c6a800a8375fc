// Sounds (WAV through SDL's reader and the engine's checks before it).
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string error;
    engine::AudioClip::LoadWavFromMemory(std::span<const std::uint8_t>(data, size), &error);
    return 0;
}
