/*
 * Plays a component's clip through one voice, created on first use and then reused, on an audio
 * system that is added if the engine has none.
 */
#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem& AudioSystem::Current() {
    Engine& engine = Engine::Current();
    if (auto* system = engine.GetSystem<AudioSystem>()) {
        return *system;
    }
    auto& added = engine.AddSystem(std::make_unique<AudioSystem>(AudioDevice::OpenSilent()));
    return static_cast<AudioSystem&>(added);
}

void AudioSource::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::Play() {
    if (!voice) {
        voice = std::make_unique<AudioVoice>(AudioSystem::Current().Device());
    }
    // The voice gets copies, so later edits to these fields reach it only through ApplySettings or
    // the next Play.
    voice->SetClip(clip);
    voice->SetLoop(loop);
    voice->SetVolume(volume);
    voice->SetPitch(pitch);
    voice->Play();
    ++playCount;
}

void AudioSource::ApplySettings() {
    if (voice) {
        voice->SetLoop(loop);
        voice->SetVolume(volume);
        voice->SetPitch(pitch);
    }
}

void AudioSource::Stop() {
    if (voice) {
        voice->Stop();
    }
}

}  // namespace engine
