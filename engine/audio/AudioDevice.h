#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioCore;

// The sound output. Opening never fails: without a working sound device the device is
// silent, and voices still play and stop on its clock as if they were heard.
// Main thread only.
class AudioDevice {
  public:
    // Opens SDL's default audio device (SDL_AUDIODRIVER picks the driver); when it
    // cannot open, logs a warning and returns a silent device. Never null.
    static std::unique_ptr<AudioDevice> Open();
    // A silent device without touching SDL (the headless mode, tests).
    static std::unique_ptr<AudioDevice> OpenSilent();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Once a frame with the unscaled frame time: advances the clock of voices that play
    // without a sound device.
    void Update(float unscaledDeltaTime);
    bool IsSilent() const;
    // The SDL audio driver's name, or "silent".
    const std::string& Name() const;

  private:
    friend class AudioVoice;
    explicit AudioDevice(std::shared_ptr<AudioCore> core);

    std::shared_ptr<AudioCore> core;
};

}  // namespace engine
