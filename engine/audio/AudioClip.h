#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "engine/core/Asset.h"

namespace engine {

// A sound held in memory as interleaved signed 16-bit samples. Clips are shared and
// immutable: any number of voices may play one at the same time.
class AudioClip : public Asset {
    // Only the factories below construct clips; they have checked the layout.
    struct Token {
        explicit Token() = default;
    };

  public:
    static constexpr int MAX_CHANNELS = 2;

    // Reads a RIFF/WAVE file with SDL's reader: PCM 8, 16, 24 or 32 bits, 32-bit float,
    // A-law, mu-law or ADPCM, mono or stereo, any rate. Returns nullptr and fills *error
    // (when given) for a missing, malformed or unsupported file.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path,
                                              std::string* error);
    static std::shared_ptr<AudioClip> LoadWavFromMemory(std::span<const std::uint8_t> bytes,
                                                        std::string* error);
    // Wraps samples already in memory (interleaved when stereo). A trailing partial
    // frame is dropped. Returns nullptr for a channel count other than 1 or 2 or a
    // frequency that is not positive.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int frequency, std::string* error = nullptr);

    AudioClip(Token, std::vector<std::int16_t> samples, int channels, int frequency);

    // Duration in seconds at pitch 1.
    float Length() const;
    int Channels() const { return channels; }
    // Sample frames per second.
    int Frequency() const { return frequency; }
    std::size_t FrameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
    std::span<const std::int16_t> Samples() const { return samples; }

  private:
    friend class AudioCore;

    std::vector<std::int16_t> samples;
    int channels;
    int frequency;
    // This clip at a sound device's rate, made once by the first voice that plays it there
    // (AudioCore, main thread).
    mutable std::shared_ptr<const AudioClip> atDeviceRate;
};

}  // namespace engine
