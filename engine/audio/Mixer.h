#pragma once

// The voices of a real sound device, mixed on its audio thread. No SDL here: the device
// (AudioCore) feeds the mixer from its callback.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// Up to MAX_VOICES sounds summed into interleaved stereo float frames at the output rate;
// mono clips land on both sides. Clips should already be at the output rate (AudioCore
// converts them once): the mixer only steps through them by pitch, interpolating linearly
// between frames, so at pitch 1 every sample is played as it is. A stopped sound fades out
// over FADE_SECONDS instead of clicking; a start with every voice busy takes the voice of
// the sound that started first. The sum goes through a soft limiter instead of clipping:
// untouched up to LIMITER_KNEE, bent smoothly towards full scale above.
// Every call takes the one lock, so the main thread may start and stop sounds while the
// audio thread mixes. Mix neither allocates nor frees, nor blocks on anything but that lock.
class Mixer {
  public:
    static constexpr int MAX_VOICES = 32;
    static constexpr float FADE_SECONDS = 0.005f;
    // The sum passes unchanged up to this level and bends softly towards full scale above.
    static constexpr float LIMITER_KNEE = 0.8f;

    explicit Mixer(int outputRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Set before the audio thread starts mixing.
    void SetOutputRate(int rate);
    int OutputRate() const { return outputRate; }

    // Starts the clip from its first frame; the mixer holds the clip until its sound has
    // faded out. An invalid ticket for an empty clip. When every voice is busy the oldest
    // sound is faded out to make room and *stoleOldest (when given) is set.
    MixerTicket Start(std::shared_ptr<const AudioClip> clip, const MixerSettings& settings,
                      bool* stoleOldest = nullptr);
    // Takes effect from the next mixed frame; turning loop off lets the current pass end.
    void Change(MixerTicket ticket, const MixerSettings& settings);
    // Fades the sound out; the ticket names nothing from now on.
    void Stop(MixerTicket ticket);
    // False once the mixer has played a non-looping sound out, or it was stopped or taken.
    bool IsPlaying(MixerTicket ticket) const;
    // Lets go of the clips of sounds that have ended (the audio thread never frees them).
    // Main thread, once a frame.
    void ReleaseEnded();

    // Overwrites frames * 2 floats with the mix, within -1..1. Audio thread.
    void Mix(float* stereo, std::size_t frames);

  private:
    // Sounds fading out after a stop or a steal take slots beyond MAX_VOICES.
    static constexpr int SLOTS = MAX_VOICES + 8;

    struct Slot {
        std::uint32_t generation = 0;
        bool playing = false;  // sounding, or fading out
        bool fading = false;   // stopped: no ticket names it any more
        float fade = 1.0f;     // gain of the fade-out, 1 until stopped
        std::uint64_t started = 0;
        std::shared_ptr<const AudioClip> clip;  // released by ReleaseEnded
        const std::int16_t* samples = nullptr;
        std::size_t frames = 0;
        int channels = 1;
        int frequency = 1;
        double position = 0.0;  // in clip frames
        MixerSettings settings;
    };

    // The slot still playing the ticket's sound (not fading), or null.
    const Slot* Find(MixerTicket ticket) const;
    Slot* Find(MixerTicket ticket) {
        return const_cast<Slot*>(static_cast<const Mixer*>(this)->Find(ticket));
    }
    // A slot for a new sound: a free one, else the quietest fade, which is cut.
    Slot& FreeSlot();
    void MixSlot(Slot& slot, float* stereo, std::size_t frames) const;
    static void Limit(float* stereo, std::size_t frames);

    mutable std::mutex mutex;
    int outputRate;
    float fadeStep = 0.0f;  // fade gain lost per output frame
    std::uint64_t starts = 0;
    std::array<Slot, SLOTS> slots;
};

}  // namespace engine
