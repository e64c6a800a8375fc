/*
 * Plays a sound by looking its type up in soundList, copying the entry into soundInfoNow and
 * starting an audio source from a tween sequence once the entry's delay has passed. Play and
 * PlayButton both call Choose first and may go on to PlayAfterDelay only if it returned true,
 * because that method dereferences soundInfoNow. The sequences carry this manager as their id,
 * which is how OnDestroy finds and kills them.
 */
#include "game/flow/sound/SoundManger.h"

#include "engine/core/Random.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "game/common/CustomDebug.h"

namespace game {

namespace {

// The amplitude is the full width of the range, not half of it: base 1.0 with amplitude 0.2 draws
// between 0.9 and 1.1.
float RandomAround(float base, float amplitude) {
    return engine::Random::Range(base - amplitude / 2.0f, base + amplitude / 2.0f);
}

}  // namespace

void SoundManger::Visit(engine::FieldVisitor& v) {
    v.Field("soundList", soundList);
    v.Field("audioSource2", audioSource2);
    v.Field("audioSource1", audioSource1);
    v.Field("audioSourceButton", audioSourceButton);
    v.Field("isSoundOn", isSoundOn);
}

void SoundManger::Awake() {
    instance = engine::Handle<SoundManger>(this);
    isSoundOn = engine::StoredSettings::Current().GetInt(IS_SOUND_ON, isSoundOn ? 1 : 0) == 1;
}

void SoundManger::SetIsSoundOn(bool value) {
    isSoundOn = value;
    engine::StoredSettings::Current().SetInt(IS_SOUND_ON, value ? 1 : 0);
    if (!value) {
        // Switching off is heard at once: a looping or long clip stops too.
        for (const auto& source : {audioSource1, audioSource2, audioSourceButton}) {
            if (source && source->IsPlaying()) {
                source->Stop();
            }
        }
    }
}

void SoundManger::OnDestroy() {
    engine::Tweens::Kill(this);
}

const SoundInfo* SoundManger::Find(GameSoundType gameSoundType) const {
    const SoundInfo* found = nullptr;
    // The loop runs to the end; a break at the first match would make the earliest of several
    // duplicate entries win instead of the last.
    for (const auto& info : soundList) {
        if (info.soundType == gameSoundType) {
            found = &info;
        }
    }
    if (!found) {
        CustomDebug::LogError("ZVUK NE ZASECHEN");
    }
    return found;
}

void SoundManger::ApplyVolumeAndPitch(engine::AudioSource& source, const SoundInfo& info) {
    source.volume =
        info.isRandomVolume ? RandomAround(info.volume, info.volumeRandomAmplitude) : info.volume;
    source.pitch =
        info.isRandomPitch ? RandomAround(info.pitch, info.pitchRandomAmplitude) : info.pitch;
}

bool SoundManger::Choose(GameSoundType gameSoundType) {
    if (!isSoundOn) {
        return false;
    }
    const SoundInfo* info = Find(gameSoundType);
    if (!info) {
        return false;
    }
    // Kept as a copy, since the pointer from Find could dangle once soundList is changed.
    soundInfoNow = *info;
    return true;
}

void SoundManger::PlayAfterDelay(engine::Handle<engine::AudioSource> SoundManger::*channel) {
    if (const auto& source = this->*channel) {
        // Random volume and pitch are drawn once per request, before the delay and not when the
        // clip starts.
        ApplyVolumeAndPitch(*source, *soundInfoNow);
        source->ApplySettings();
    }
    // The channel is read when the wait ends: a later Play within the wait redirects this one.
    engine::Tweens::NewSequence()
        .AppendInterval(soundInfoNow->delay)
        .AppendCallback([this, channel] {
            if (const auto& source = this->*channel) {
                source->Stop();
                source->Play();
            }
        })
        .SetId(this)
        .SetUpdate(true);
}

void SoundManger::Play(GameSoundType gameSoundType) {
    if (!Choose(gameSoundType)) {
        return;
    }
    audioSourceTemp = soundInfoNow->isSecondChenal ? audioSource2 : audioSource1;
    if (audioSourceTemp) {
        audioSourceTemp->loop = soundInfoNow->isLoop;
        audioSourceTemp->clip = soundInfoNow->audioClip;
    }
    PlayAfterDelay(&SoundManger::audioSourceTemp);
}

void SoundManger::PlayButton() {
    // Unlike Play, this leaves the source's clip and loop alone, so the button source must bring
    // its own clip. The ButtonPress entry supplies only volume, pitch and delay, yet without it
    // nothing plays.
    if (Choose(GameSoundType::ButtonPress)) {
        PlayAfterDelay(&SoundManger::audioSourceButton);
    }
}

void SoundManger::Stop(bool isSecondChenal) {
    const auto& channel = isSecondChenal ? audioSource2 : audioSource1;
    if (channel && channel->IsPlaying()) {
        channel->Stop();
    }
}

}  // namespace game
