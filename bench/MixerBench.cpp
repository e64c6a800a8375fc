// What mixing costs the audio thread: 32 voices (every mixer voice busy) mixed into the
// device's 1024-frame buffers at 48 kHz. `cpu_per_audio_second` is the processor time one
// second of sound takes to mix: 20ms there is 2 % of one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

constexpr int RATE = 48000;
constexpr std::size_t BUFFER_FRAMES = 1024;

std::shared_ptr<engine::AudioClip> Tone(int channels, float frequency) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(RATE * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / RATE;
        samples[i] = static_cast<std::int16_t>(4000.0 * std::sin(2.0 * M_PI * frequency * t));
    }
    return engine::AudioClip::FromSamples(std::move(samples), channels, RATE);
}

// range(0): pitch in percent (100 plays the converted clip sample for sample); range(1):
// channels of the clips.
void BM_Mix32Voices(benchmark::State& state) {
    engine::Mixer mixer(RATE);
    const float pitch = static_cast<float>(state.range(0)) / 100.0f;
    for (int i = 0; i < engine::Mixer::MAX_VOICES; ++i) {
        mixer.Start(Tone(static_cast<int>(state.range(1)), 200.0f + 37.0f * i),
                    {.loop = true, .volume = 0.5f, .pitch = pitch});
    }
    std::vector<float> buffer(BUFFER_FRAMES * 2);
    for (auto _ : state) {
        mixer.Mix(buffer.data(), BUFFER_FRAMES);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const double played = static_cast<double>(state.iterations()) * BUFFER_FRAMES / RATE;
    // Seconds of work per second of sound mixed: the share of a core.
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter(played, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Voices)->Args({100, 1})->Args({100, 2})->Args({113, 1})->Args({113, 2});

}  // namespace
