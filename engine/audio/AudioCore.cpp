#include "engine/audio/AudioCore.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/audio/ClipResampler.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int WANTED_RATE = 48000;
// About 21 ms at 48 kHz: short enough for a click to sound with its press.
constexpr Uint16 BUFFER_FRAMES = 1024;

void MixCallback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                    static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace

std::shared_ptr<AudioCore> AudioCore::OpenSdl(std::string& problem) {
    // Clips are converted to the device's rate once, at the best quality SDL offers
    // (libsamplerate's medium sinc where SDL has it: flat to 10 kHz from 22 050 Hz, images
    // far below hearing); SDL_AUDIO_RESAMPLING_MODE in the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "medium", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no sound driver started: ") + SDL_GetError();
        return nullptr;
    }
    auto mixer = std::make_unique<Mixer>(WANTED_RATE);
    SDL_AudioSpec wanted{};
    wanted.freq = WANTED_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = MixCallback;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    // The mixer follows the device's rate; SDL converts any other format or layout,
    // so the callback always sees stereo floats.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        problem = std::string("the default sound device did not open: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer->SetOutputRate(obtained.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    std::shared_ptr<AudioCore> core(new AudioCore(driver ? driver : "SDL"));
    core->mixer = std::move(mixer);
    core->device = device;
    SDL_PauseAudioDevice(device, 0);  // opened paused: start mixing now that all is set
    return core;
}

std::shared_ptr<AudioCore> AudioCore::MakeSilent() {
    return std::shared_ptr<AudioCore>(new AudioCore("silent"));
}

AudioCore::~AudioCore() {
    if (device != 0) {
        // Waits for the audio thread, which uses the mixer, to end.
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<const AudioClip> AudioCore::ForMixer(const std::shared_ptr<const AudioClip>& clip) {
    if (!mixer || !clip || clip->Frequency() == mixer->OutputRate()) {
        return clip;
    }
    if (clip->atDeviceRate && clip->atDeviceRate->Frequency() == mixer->OutputRate()) {
        return clip->atDeviceRate;
    }
    std::string problem;
    clip->atDeviceRate = ResampleClip(*clip, mixer->OutputRate(), problem);
    if (!clip->atDeviceRate) {
        if (!warnedConversion) {
            warnedConversion = true;
            Log::Warning("audio: " + problem + "; sounds play at their own rate, interpolated");
        }
        return clip;
    }
    return clip->atDeviceRate;
}

void AudioCore::Advance(float seconds) {
    if (mixer) {
        mixer->ReleaseEnded();
    }
    // A bad frame time must not run the clock backwards or poison it.
    if (std::isfinite(seconds) && seconds > 0.0f) {
        clock += seconds;
    }
}

void AudioCore::WarnMixerFull() {
    if (!warnedMixerFull) {
        warnedMixerFull = true;
        Log::Warning("audio: more than " + std::to_string(Mixer::MAX_VOICES) +
                     " sounds at once; the oldest are cut");
    }
}

}  // namespace engine
