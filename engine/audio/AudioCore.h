#pragma once

// Internal to engine_audio. Only AudioCore.cpp and ClipResampler.cpp see SDL.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

// What a device and its voices share: the SDL audio device and the mixer that feeds it
// (none when silent), and the clock that silent playback runs on. Voices hold it too, so
// a voice may outlive its AudioDevice safely: the output stays open until the last goes.
class AudioCore {
  public:
    // Opens SDL's default audio device. Returns nullptr and fills problem on failure.
    static std::shared_ptr<AudioCore> OpenSdl(std::string& problem);
    static std::shared_ptr<AudioCore> MakeSilent();

    AudioCore(const AudioCore&) = delete;
    AudioCore& operator=(const AudioCore&) = delete;
    ~AudioCore();

    bool IsSilent() const { return !mixer; }
    const std::string& Name() const { return name; }
    // Null when silent.
    Mixer* GetMixer() { return mixer.get(); }

    // The clip as the mixer should play it: converted once to the device's rate (kept with
    // the clip for the next voice), or the clip itself when it has that rate already, the
    // device is silent or the conversion failed (logged; the mixer then interpolates).
    std::shared_ptr<const AudioClip> ForMixer(const std::shared_ptr<const AudioClip>& clip);

    // Seconds of unscaled time advanced through Advance.
    double Clock() const { return clock; }
    void Advance(float seconds);

    // Logs once per device that sounds beyond the mixer's voices cut the oldest.
    void WarnMixerFull();

  private:
    explicit AudioCore(std::string name) : name(std::move(name)) {}

    std::string name;
    double clock = 0.0;
    bool warnedMixerFull = false;
    bool warnedConversion = false;
    std::unique_ptr<Mixer> mixer;
    std::uint32_t device = 0;  // an SDL_AudioDeviceID; 0 when silent
};

}  // namespace engine
