#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content::builder {

inline constexpr const char* SOUNDS_SOURCE = "sounds/sounds.json";
inline constexpr const char* SOUNDS_FOLDER = "Sounds";

struct SynthesizedSound {
    std::string name;  // the clip is written to Sounds/<name>.wav
    std::shared_ptr<engine::AudioClip> clip;
};

// Reads the sound source (a list of named sounds, each a list of tone notes) and synthesises
// every sound. Throws ContentError naming the file and the sound for a bad source.
std::vector<SynthesizedSound> SynthesizeSounds(const std::filesystem::path& sourceFile);

}  // namespace content::builder
