/*
 * Plays one clip at a time, either through the mixer, followed by a ticket, or on a silent core,
 * where the position is computed from the core's clock. Play picks the way by whether a mixer
 * exists, and Stop ends both. Setting changes go to the mixer at once, while clock playback first
 * fixes the position reached so far.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioCore.h"

namespace engine {

AudioVoice::AudioVoice(AudioDevice& device) : core(device.core) {}

AudioVoice::~AudioVoice() {
    Stop();
}

void AudioVoice::ApplyToMixer() {
    if (ticket.Valid()) {
        core->GetMixer()->Change(ticket, Settings());
    }
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> newClip) {
    if (newClip == clip) {
        return;
    }
    Stop();  // the mixer reads the old clip's samples until then
    clip = std::move(newClip);
}

void AudioVoice::SetLoop(bool newLoop) {
    // Must come before loop changes, since Rebase folds the position by the old value: a looping 2
    // s clip at 5 s becomes 1 s and, with loop off, plays its last second instead of ending at
    // once.
    Rebase();
    loop = newLoop;
    ApplyToMixer();
}

void AudioVoice::SetVolume(float newVolume) {
    volume = newVolume >= 0.0f ? std::min(newVolume, 1.0f) : 0.0f;  // NaN counts as 0
    ApplyToMixer();
}

void AudioVoice::SetPitch(float newPitch) {
    // The time already played must be banked at the old pitch; otherwise going from 1 to 2 after 3
    // s would jump to 6 s.
    Rebase();
    pitch = newPitch >= 0.0f ? std::min(newPitch, MAX_PITCH) : 0.0f;  // NaN counts as 0
    ApplyToMixer();
}

void AudioVoice::Play() {
    Stop();
    if (!clip || clip->FrameCount() == 0) {
        return;
    }
    if (Mixer* mixer = core->GetMixer()) {
        bool stole = false;
        ticket = mixer->Start(core->ForMixer(clip), Settings(), &stole);
        if (stole) {
            core->WarnMixerFull();
        }
        return;
    }
    playingOnClock = true;
    clockPlayed = 0.0;
    clockStart = core->Clock();
}

void AudioVoice::Stop() {
    if (ticket.Valid()) {
        core->GetMixer()->Stop(ticket);
        ticket = {};
    }
    playingOnClock = false;
}

bool AudioVoice::IsPlaying() const {
    if (ticket.Valid()) {
        return core->GetMixer()->IsPlaying(ticket);
    }
    return playingOnClock && (loop || ClockPosition() < ClipSeconds());
}

double AudioVoice::ClipSeconds() const {
    return clip ? static_cast<double>(clip->FrameCount()) / clip->Frequency() : 0.0;
}

// Position in clip seconds; while looping it may run past the clip's length until Rebase folds it.
double AudioVoice::ClockPosition() const {
    return clockPlayed + (core->Clock() - clockStart) * pitch;
}

void AudioVoice::Rebase() {
    if (!playingOnClock) {
        return;
    }
    const double position = ClockPosition();
    const double length = ClipSeconds();  // positive: empty clips never play
    // A sound that has already run out is ended here, so turning loop on afterwards does not
    // revive it.
    if (!loop && position >= length) {
        playingOnClock = false;
        return;
    }
    clockPlayed = loop ? std::fmod(position, length) : position;
    clockStart = core->Clock();
}

}  // namespace engine
