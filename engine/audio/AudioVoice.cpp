#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/audio/AudioCore.h"

namespace engine {

static_assert(std::is_same_v<ALuint, unsigned int>, "the header stores sources as unsigned int");

AudioVoice::AudioVoice(AudioDevice& device) : core(device.core) {
    TakeSource();
}

AudioVoice::~AudioVoice() {
    core->ReleaseSource(source);
}

void AudioVoice::TakeSource() {
    if (source != 0) {
        return;
    }
    source = core->AcquireSource();
    if (source != 0) {
        alSourcef(source, AL_GAIN, volume);
        alSourcef(source, AL_PITCH, pitch);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool AudioVoice::OnSource() const {
    return source != 0 && core->MakeCurrent();
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> newClip) {
    if (newClip == clip) {
        return;
    }
    Stop();
    if (OnSource()) {
        alSourcei(source, AL_BUFFER, 0);
    }
    clip = std::move(newClip);
}

void AudioVoice::SetLoop(bool newLoop) {
    Rebase();
    loop = newLoop;
    if (OnSource()) {
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioVoice::SetVolume(float newVolume) {
    volume = newVolume >= 0.0f ? std::min(newVolume, 1.0f) : 0.0f;  // NaN counts as 0
    if (OnSource()) {
        alSourcef(source, AL_GAIN, volume);
    }
}

void AudioVoice::SetPitch(float newPitch) {
    Rebase();
    pitch = newPitch >= 0.0f ? std::min(newPitch, MAX_PITCH) : 0.0f;  // NaN counts as 0
    if (OnSource()) {
        alSourcef(source, AL_PITCH, pitch);
    }
}

void AudioVoice::Play() {
    Stop();
    if (!clip || clip->FrameCount() == 0) {
        return;
    }
    // Sources freed by other voices since this one was made can be picked up now.
    TakeSource();
    if (source != 0) {
        if (const ALuint buffer = core->BufferFor(clip); buffer != 0 && OnSource()) {
            alGetError();
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcePlay(source);
            if (alGetError() == AL_NO_ERROR) {
                playingOnSource = true;
                return;
            }
            alSourceStop(source);
        }
    }
    playingOnClock = true;
    clockPlayed = 0.0;
    clockStart = core->Clock();
}

void AudioVoice::Stop() {
    if (playingOnSource && OnSource()) {
        alSourceStop(source);
    }
    playingOnSource = false;
    playingOnClock = false;
}

bool AudioVoice::IsPlaying() const {
    if (playingOnSource) {
        if (!OnSource()) {
            return false;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    return playingOnClock && (loop || ClockPosition() < ClipSeconds());
}

double AudioVoice::ClipSeconds() const {
    return clip ? static_cast<double>(clip->FrameCount()) / clip->Frequency() : 0.0;
}

double AudioVoice::ClockPosition() const {
    return clockPlayed + (core->Clock() - clockStart) * pitch;
}

void AudioVoice::Rebase() {
    if (!playingOnClock) {
        return;
    }
    const double position = ClockPosition();
    const double length = ClipSeconds();  // positive: empty clips never play
    if (!loop && position >= length) {
        playingOnClock = false;
        return;
    }
    clockPlayed = loop ? std::fmod(position, length) : position;
    clockStart = core->Clock();
}

}  // namespace engine
