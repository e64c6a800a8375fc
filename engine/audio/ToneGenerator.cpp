/*
 * Renders notes into one mono clip in two passes. SynthesizeTones finds the latest end among the
 * usable notes to size a buffer of doubles, then MixNote adds each note into it at its start. Only
 * the finished sum is clamped and turned into 16-bit samples. The beep functions are one-note
 * shortcuts over the same path.
 */
#include "engine/audio/ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace engine {
namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double RELEASE_SECONDS = 0.005;

// Both passes of SynthesizeTones ask this, so a rejected note neither lengthens the clip nor
// sounds.
bool Usable(const ToneNote& note) {
    return note.duration > 0.0f && note.frequency > 0.0f && std::isfinite(note.duration) &&
           std::isfinite(note.frequency) && std::isfinite(note.start) && note.start >= 0.0f;
}

void MixNote(const ToneNote& note, int sampleRate, std::vector<double>& mix) {
    const auto first = static_cast<std::size_t>(std::lround(note.start * sampleRate));
    const auto count = static_cast<std::size_t>(std::lround(note.duration * sampleRate));
    const double endFrequency = note.endFrequency > 0.0f ? note.endFrequency : note.frequency;
    const double glide = endFrequency / note.frequency;
    const double overtone = std::clamp(static_cast<double>(note.overtone), 0.0, 1.0);
    // Half the note at most, so a 0.004 s note fades over 0.002 s.
    const double release = std::min(RELEASE_SECONDS, note.duration / 2.0);
    double phase = 0.0;
    // Start and duration are rounded separately and may overrun the buffer: 1.5 + 1.5 samples
    // round to 2 + 2, while the end rounds to 3.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double progress = t / note.duration;
        // Exponential glide sounds even across octaves.
        const double frequency = note.frequency * std::pow(glide, progress);
        double envelope = std::exp(-note.decay * t);
        if (note.attack > 0.0f && t < note.attack) {
            envelope *= t / note.attack;
        }
        envelope *= std::min(1.0, (note.duration - t) / release);
        // Dividing by 1 + overtone keeps the wave within -1..1.
        const double wave = (std::sin(phase) + overtone * std::sin(2.0 * phase)) / (1.0 + overtone);
        mix[first + i] += note.volume * envelope * wave;
        // Phase is accumulated rather than computed from t, so the wave stays continuous while the
        // frequency glides.
        phase = std::fmod(phase + TWO_PI * frequency / sampleRate, TWO_PI);
    }
}

}  // namespace

std::shared_ptr<AudioClip> SynthesizeTones(std::span<const ToneNote> notes, int sampleRate) {
    if (sampleRate <= 0) {
        return nullptr;
    }
    double end = 0.0;
    for (const ToneNote& note : notes) {
        if (Usable(note)) {
            end = std::max(end, static_cast<double>(note.start) + note.duration);
        }
    }
    std::vector<double> mix(static_cast<std::size_t>(std::lround(end * sampleRate)));
    for (const ToneNote& note : notes) {
        if (Usable(note)) {
            MixNote(note, sampleRate, mix);
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [](double value) {
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    });
    return AudioClip::FromSamples(std::move(samples), 1, sampleRate);
}

std::shared_ptr<AudioClip> MakeBeep(float frequency, float seconds, float volume, int sampleRate) {
    const ToneNote note{.duration = seconds, .frequency = frequency, .volume = volume};
    return SynthesizeTones(std::span(&note, 1), sampleRate);
}

bool WriteBeep(const std::filesystem::path& path, float frequency, float seconds,
               std::string* error) {
    return WriteWav(*MakeBeep(frequency, seconds), path, error);
}

}  // namespace engine
