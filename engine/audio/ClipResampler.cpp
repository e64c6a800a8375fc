/*
 * Converts a whole 16-bit clip to another sample rate in one pass through an SDL audio stream. The
 * samples are copied with silence appended, put into the stream, flushed, drained in chunks, and
 * trimmed to the length the clip should have at the new rate. Refusals come back as a null pointer
 * with a message in problem, and the stream is freed on each path out.
 */
#include "engine/audio/ClipResampler.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct StreamFree {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// The resampler's filter holds back the last few milliseconds even after a flush; silence
// fed after the clip pushes them out, and the result is cut back to the clip's length.
constexpr int TAIL_DIVISOR = 10;  // a tenth of a second of silence

}  // namespace

std::shared_ptr<const AudioClip> ResampleClip(const AudioClip& clip, int rate,
                                              std::string& problem) {
    const int channels = clip.Channels();
    const std::size_t frames = clip.FrameCount();
    // The added 1 keeps at least one frame of silence even when the frequency is below
    // TAIL_DIVISOR; at 44100 Hz the tail is 4411 frames.
    const std::size_t tail = static_cast<std::size_t>(clip.Frequency() / TAIL_DIVISOR + 1);
    std::vector<std::int16_t> input(clip.Samples().begin(), clip.Samples().end());
    input.resize((frames + tail) * static_cast<std::size_t>(channels), 0);
    // SDL takes the byte count as an int, so this test must come before the cast in
    // SDL_AudioStreamPut.
    if (input.size() * sizeof(std::int16_t) > static_cast<std::size_t>(INT_MAX)) {
        problem = "the sound is too long to convert";
        return nullptr;
    }
    const std::unique_ptr<SDL_AudioStream, StreamFree> stream(
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), clip.Frequency(),
                           AUDIO_S16SYS, static_cast<Uint8>(channels), rate));
    if (!stream ||
        SDL_AudioStreamPut(stream.get(), input.data(),
                           static_cast<int>(input.size() * sizeof(std::int16_t))) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        problem = std::string("SDL cannot convert the sound: ") + SDL_GetError();
        return nullptr;
    }
    // Adding half the divisor rounds to the nearest frame: 1000 frames from 22050 to 48000 Hz are
    // 2176.87, giving 2177 where plain division gives 2176. The product is formed in 64 bits
    // because frames times rate soon passes 32.
    const auto wanted = static_cast<std::size_t>(
        (static_cast<unsigned long long>(frames) * static_cast<unsigned>(rate) +
         static_cast<unsigned>(clip.Frequency()) / 2) /
        static_cast<unsigned>(clip.Frequency()));
    std::vector<std::int16_t> output;
    output.reserve(wanted * static_cast<std::size_t>(channels));
    std::vector<std::int16_t> chunk(4096);
    int read = 0;
    // SDL counts in bytes, the vectors in samples, hence the division below. After the flush, a
    // result of 0 means the stream is drained.
    while ((read = SDL_AudioStreamGet(stream.get(), chunk.data(),
                                      static_cast<int>(chunk.size() * sizeof(std::int16_t)))) > 0) {
        output.insert(output.end(), chunk.begin(),
                      chunk.begin() + read / static_cast<int>(sizeof(std::int16_t)));
    }
    // Only ever cuts: a result shorter than wanted is kept as it is, not padded.
    output.resize(std::min(output.size(), wanted * static_cast<std::size_t>(channels)));
    return AudioClip::FromSamples(std::move(output), channels, rate, &problem);
}

}  // namespace engine
