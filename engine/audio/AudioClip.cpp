/*
 * Checks sample data before wrapping it as a clip; the divisions by channels and frequency in the
 * clip's accessors rely on those checks.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {

// Public so that make_shared can reach it, while the private Token keeps outside code from calling
// it.
AudioClip::AudioClip(Token, std::vector<std::int16_t> samples, int channels, int frequency)
    : samples(std::move(samples)), channels(channels), frequency(frequency) {}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(FrameCount()) / frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int frequency, std::string* error) {
    if (channels < 1 || channels > MAX_CHANNELS) {
        if (error) {
            *error =
                "unsupported channel count " + std::to_string(channels) + " (only mono and stereo)";
        }
        return nullptr;
    }
    if (frequency <= 0) {
        if (error) {
            *error = "sample rate must be positive, got " + std::to_string(frequency);
        }
        return nullptr;
    }
    // Keeps whole frames only: 7 stereo samples become 6, which is 3 frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(Token{}, std::move(samples), channels, frequency);
}

}  // namespace engine
