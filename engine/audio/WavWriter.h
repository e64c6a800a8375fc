#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// A canonical 16-bit PCM WAV file holding the clip.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

// Writes EncodeWav(clip) to the path. On failure returns false, fills *error (when
// given) and leaves no partial file behind.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error);

}  // namespace engine
