#pragma once

// The voices of a real sound device, mixed on its audio thread. No SDL here: the device
// (AudioCore) feeds the mixer from its callback.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace engine {

struct MixerSettings {
    bool loop = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 0 holds the sound
};

// Names one start of one sound. A slot is reused once its sound ends, so a ticket also
// carries the slot's generation: an old ticket then names nothing.
struct MixerTicket {
    int slot = -1;
    std::uint32_t generation = 0;
    bool Valid() const { return slot >= 0; }
};

// A fixed set of playing slots summed into interleaved stereo float frames at the output
// rate, resampling each clip from its own rate and pitch by linear interpolation; mono
// clips land on both sides. Every call takes the one lock, so the main thread may start
// and stop sounds while the audio thread mixes. Mix neither allocates nor blocks on
// anything but that lock.
class Mixer {
  public:
    static constexpr int MAX_VOICES = 32;

    explicit Mixer(int outputRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Set before the audio thread starts mixing.
    void SetOutputRate(int rate);
    int OutputRate() const { return outputRate; }

    // Starts the clip from its first frame. The caller keeps the clip alive until the
    // ticket's sound ends or is stopped. An invalid ticket when every slot is busy or the
    // clip is empty.
    MixerTicket Start(const AudioClip& clip, const MixerSettings& settings);
    // Takes effect from the next mixed frame; turning loop off lets the current pass end.
    void Change(MixerTicket ticket, const MixerSettings& settings);
    void Stop(MixerTicket ticket);
    // False once the mixer has played a non-looping sound out, or it was stopped.
    bool IsPlaying(MixerTicket ticket) const;

    // Overwrites frames * 2 floats with the mix, clipped to -1..1. Audio thread.
    void Mix(float* stereo, std::size_t frames);

  private:
    struct Slot {
        std::uint32_t generation = 0;
        bool playing = false;
        const std::int16_t* samples = nullptr;
        std::size_t frames = 0;
        int channels = 1;
        int frequency = 1;
        double position = 0.0;  // in clip frames
        MixerSettings settings;
    };

    // The slot still playing the ticket's sound, or null.
    const Slot* Find(MixerTicket ticket) const;
    Slot* Find(MixerTicket ticket) {
        return const_cast<Slot*>(static_cast<const Mixer*>(this)->Find(ticket));
    }
    void MixSlot(Slot& slot, float* stereo, std::size_t frames) const;

    mutable std::mutex mutex;
    int outputRate;
    std::array<Slot, MAX_VOICES> slots;
};

}  // namespace engine
