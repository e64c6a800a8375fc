#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

// Owns the sound device for the frame loop and advances its clock once a frame.
class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device) : device(std::move(device)) {}
    AudioDevice& Device() { return *device; }
    void FrameEnd() override { device->Update(Engine::Current().Clock().unscaledDeltaTime); }

    // The running engine's audio system; one with a silent device is added when none is.
    static AudioSystem& Current();

  private:
    std::unique_ptr<AudioDevice> device;
};

// Plays a clip on the object's behalf. Sounds are not placed in the world.
class AudioSource : public Component {
    PW_COMPONENT(AudioSource)
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnAwake = false;

    void Visit(FieldVisitor& v) override {
        v.Field("clip", clip);
        v.Field("loop", loop);
        v.Field("volume", volume);
        v.Field("pitch", pitch);
        v.Field("playOnAwake", playOnAwake);
    }

    // Plays the clip from its start.
    void Play();
    // Hands loop, volume and pitch to a sound that is already playing.
    void ApplySettings();
    void Stop();
    bool IsPlaying() const { return voice && voice->IsPlaying(); }
    // How often Play was called, for tests and traces.
    int PlayCount() const { return playCount; }

  protected:
    void Awake() override;
    void OnDisable() override { Stop(); }

  private:
    std::unique_ptr<AudioVoice> voice;
    int playCount = 0;
};

}  // namespace engine
