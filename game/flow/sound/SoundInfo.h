#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldVisitor.h"
#include "game/flow/sound/GameSoundType.h"

namespace game {

// One sound of the manager's list: its clip, channel, start delay, looping, and a volume and
// pitch that can vary at random around their base values.
struct SoundInfo {
    GameSoundType soundType = GameSoundType::None;
    std::shared_ptr<engine::AudioClip> audioClip;
    bool isSecondChenal = false;
    float delay = 0.0f;
    bool isLoop = false;
    float volume = 1.0f;
    bool isRandomVolume = false;
    float volumeRandomAmplitude = 0.0f;
    float pitch = 1.0f;
    bool isRandomPitch = false;
    float pitchRandomAmplitude = 0.0f;

    void Visit(engine::FieldVisitor& v) {
        v.Field("soundType", soundType);
        v.Field("audioClip", audioClip);
        v.Field("isSecondChenal", isSecondChenal);
        v.Field("delay", delay);
        v.Field("isLoop", isLoop);
        v.Field("volume", volume);
        v.Field("isRandomVolume", isRandomVolume);
        v.Field("volumeRandomAmplitude", volumeRandomAmplitude);
        v.Field("pitch", pitch);
        v.Field("isRandomPitch", isRandomPitch);
        v.Field("pitchRandomAmplitude", pitchRandomAmplitude);
    }
};

}  // namespace game
