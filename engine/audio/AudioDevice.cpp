#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <utility>

#include "engine/audio/AudioCore.h"
#include "engine/core/Log.h"

namespace engine {

AudioDevice::AudioDevice(std::shared_ptr<AudioCore> core) : core(std::move(core)) {}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    std::string problem;
    if (auto core = AudioCore::OpenOpenAL(problem)) {
        Log::Info("audio: playing on '" + core->Name() + "'");
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(core)));
    }
    // OpenAL Soft reads its driver list once per process, so another driver cannot be
    // tried from here; playing silently on our own clock behaves like its null driver.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    Log::Warning("audio: " + problem +
                 (drivers ? std::string(" (ALSOFT_DRIVERS=") + drivers + ")" : std::string()) +
                 "; sounds will play silently");
    return OpenSilent();
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSilent() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(AudioCore::MakeSilent()));
}

void AudioDevice::Update(float unscaledDeltaTime) {
    core->Advance(unscaledDeltaTime);
}

bool AudioDevice::IsSilent() const {
    return core->IsSilent();
}

const std::string& AudioDevice::Name() const {
    return core->Name();
}

}  // namespace engine
