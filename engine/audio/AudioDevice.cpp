/*
 * Settles on a real or a silent output when opened and forwards the rest to the shared AudioCore,
 * so callers use both kinds alike.
 */
#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <utility>

#include "engine/audio/AudioCore.h"
#include "engine/core/Log.h"

namespace engine {

AudioDevice::AudioDevice(std::shared_ptr<AudioCore> core) : core(std::move(core)) {}

// Gives up only this device's share of the core; voices that still hold theirs keep it alive.
AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    std::string problem;
    if (auto core = AudioCore::OpenSdl(problem)) {
        Log::Info("audio: playing on '" + core->Name() + "' at " +
                  std::to_string(core->GetMixer()->OutputRate()) + " Hz");
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(core)));
    }
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    Log::Warning("audio: " + problem +
                 (driver ? std::string(" (SDL_AUDIODRIVER=") + driver + ")" : std::string()) +
                 "; sounds will play silently");
    return OpenSilent();
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSilent() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(AudioCore::MakeSilent()));
}

void AudioDevice::Update(float unscaledDeltaTime) {
    // The clock also advances when real output is open, because voices that found the mixer full
    // are timed by it.
    core->Advance(unscaledDeltaTime);
}

bool AudioDevice::IsSilent() const {
    return core->IsSilent();
}

const std::string& AudioDevice::Name() const {
    return core->Name();
}

}  // namespace engine
