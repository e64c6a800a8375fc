#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// One playing sound: a clip with its loop, volume and pitch. Plays flat (not placed in
// the world). On a sound device the clip is converted to the device's rate the first time
// it plays there; a stop fades the sound out over a few milliseconds, and a sound started
// while every mixer voice is busy takes the voice of the oldest, which stops. When the
// device is silent the voice plays on the device clock instead: it is playing for
// Length() / pitch seconds of AudioDevice::Update time, then stops. A voice may outlive its
// device. Main thread only.
class AudioVoice {
  public:
    // Far beyond any musical use; keeps the silent clock finite.
    static constexpr float MAX_PITCH = 255.0f;

    explicit AudioVoice(AudioDevice& device);
    // Stops the sound.
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // A different clip stops the voice; setting the clip it already has changes nothing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    // Takes effect at once, also while playing: turning it off lets the current pass end.
    void SetLoop(bool loop);
    bool Loop() const { return loop; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return volume; }
    // Playback speed (and so pitch) factor, clamped to 0..MAX_PITCH; 0 holds the sound.
    void SetPitch(float pitch);
    float Pitch() const { return pitch; }

    // Plays the clip from its start, restarting it when already playing. Without a clip,
    // or with an empty one, the voice stays stopped.
    void Play();
    void Stop();
    bool IsPlaying() const;

  private:
    double ClipSeconds() const;
    // Seconds into the clip reached by clock playback.
    double ClockPosition() const;
    // Restarts clock playback's bookkeeping from now, before the loop or pitch change.
    void Rebase();
    MixerSettings Settings() const { return {loop, volume, pitch}; }
    // Hands the settings to the mixer when the sound plays there.
    void ApplyToMixer();

    std::shared_ptr<AudioCore> core;
    std::shared_ptr<const AudioClip> clip;
    MixerTicket ticket;  // valid while the sound was started on the mixer
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playingOnClock = false;
    double clockStart = 0.0;
    double clockPlayed = 0.0;
};

}  // namespace engine
