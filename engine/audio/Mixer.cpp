/*
 * Sums the playing clips, kept in a fixed array of slots, into stereo float frames. Start fills a
 * slot and returns a ticket of index and generation, which Change, Stop and IsPlaying resolve
 * through Find under the shared lock. Mix moves each playing slot forward and clears its playing
 * flag when the sound ends, but leaves the clip pointer in place. ReleaseEnded or a later Start
 * moves that pointer out, so clip memory is not freed during mixing.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Above the knee the sum bends smoothly towards full scale (its slope continuous at the
// knee), so that many loud voices at once never square off; below it nothing changes.
float Soften(float sample) {
    const float magnitude = std::abs(sample);
    if (magnitude <= Mixer::LIMITER_KNEE) {
        return sample;
    }
    // Dividing by ROOM inside tanh and multiplying outside gives slope 1 at the knee. A sum of 1.2
    // becomes 0.8 + 0.2 * tanh(2), about 0.993; the min below catches float rounding above 1.
    constexpr float ROOM = 1.0f - Mixer::LIMITER_KNEE;
    const float bent =
        Mixer::LIMITER_KNEE + ROOM * std::tanh((magnitude - Mixer::LIMITER_KNEE) / ROOM);
    return std::copysign(std::min(bent, 1.0f), sample);
}

}  // namespace

Mixer::Mixer(int outputRate) {
    SetOutputRate(outputRate);
}

void Mixer::SetOutputRate(int rate) {
    std::lock_guard lock(mutex);
    outputRate = std::max(rate, 1);
    // At 48000 Hz the fade lasts 240 frames, so each takes 1/240 off the gain. The inner max keeps
    // the step at 1 or less at very low rates.
    fadeStep = 1.0f / std::max(1.0f, FADE_SECONDS * static_cast<float>(outputRate));
}

// The caller must hold the lock. Among equal fades the first slot wins.
Mixer::Slot& Mixer::FreeSlot() {
    Slot* quietest = nullptr;
    for (Slot& slot : slots) {
        if (!slot.playing) {
            return slot;
        }
        if (slot.fading && (!quietest || slot.fade < quietest->fade)) {
            quietest = &slot;
        }
    }
    // At most MAX_VOICES sounds are not fading, so the rest of the slots are fades.
    return *quietest;
}

MixerTicket Mixer::Start(std::shared_ptr<const AudioClip> clip, const MixerSettings& settings,
                         bool* stoleOldest) {
    if (!clip || clip->FrameCount() == 0) {
        return {};
    }
    // Locals are destroyed in reverse order, so declaring this before the lock makes the unlock
    // come first.
    std::shared_ptr<const AudioClip> released;  // freed after the lock, not under it
    std::lock_guard lock(mutex);
    int sounding = 0;
    Slot* oldest = nullptr;
    for (Slot& slot : slots) {
        if (slot.playing && !slot.fading) {
            ++sounding;
            if (!oldest || slot.started < oldest->started) {
                oldest = &slot;
            }
        }
    }
    // Must happen before FreeSlot: with 32 sounding, one becomes a fade, leaving 31 plus the new
    // one, and FreeSlot can count on finding a fade when no slot is free.
    if (sounding >= MAX_VOICES) {
        oldest->fading = true;
    }
    // Written as true or false on each start that gets this far; the early return for an empty
    // clip leaves it untouched.
    if (stoleOldest) {
        *stoleOldest = sounding >= MAX_VOICES;
    }
    Slot& slot = FreeSlot();
    // Takes the slot's former clip out first; otherwise the assignment below could free it under
    // the lock.
    released = std::move(slot.clip);
    // Makes tickets from the slot's earlier sounds stop matching in Find.
    ++slot.generation;
    slot.playing = true;
    slot.fading = false;
    slot.fade = 1.0f;
    slot.started = ++starts;
    // This raw pointer stays valid because slot.clip shares ownership of the same clip. The clip's
    // data must be read before the move below empties the parameter.
    slot.samples = clip->Samples().data();
    slot.frames = clip->FrameCount();
    slot.channels = clip->Channels();
    slot.frequency = clip->Frequency();
    slot.clip = std::move(clip);
    slot.position = 0.0;
    slot.settings = settings;
    return MixerTicket{static_cast<int>(&slot - slots.data()), slot.generation};
}

const Mixer::Slot* Mixer::Find(MixerTicket ticket) const {
    if (ticket.slot < 0 || ticket.slot >= SLOTS) {
        return nullptr;
    }
    const Slot& slot = slots[static_cast<std::size_t>(ticket.slot)];
    // Refusing fading slots makes a second Stop harmless and keeps Change from altering a sound on
    // its way out.
    return slot.playing && !slot.fading && slot.generation == ticket.generation ? &slot : nullptr;
}

void Mixer::Change(MixerTicket ticket, const MixerSettings& settings) {
    std::lock_guard lock(mutex);
    if (Slot* slot = Find(ticket)) {
        slot->settings = settings;
    }
}

void Mixer::Stop(MixerTicket ticket) {
    std::lock_guard lock(mutex);
    if (Slot* slot = Find(ticket)) {
        slot->fading = true;
    }
}

bool Mixer::IsPlaying(MixerTicket ticket) const {
    std::lock_guard lock(mutex);
    return Find(ticket) != nullptr;
}

void Mixer::ReleaseEnded() {
    std::array<std::shared_ptr<const AudioClip>, SLOTS> released;
    std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A fading slot still counts as playing, so its clip stays until the fade is over.
        if (!slots[i].playing) {
            released[i] = std::move(slots[i].clip);
        }
    }
}

void Mixer::Mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + frames * 2, 0.0f);
    std::lock_guard lock(mutex);
    for (Slot& slot : slots) {
        if (slot.playing) {
            MixSlot(slot, stereo, frames);
        }
    }
    Limit(stereo, frames);
}

void Mixer::MixSlot(Slot& slot, float* stereo, std::size_t frames) const {
    // Clip frames advanced per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps
    // by 0.5, so every second output frame is interpolated.
    const double step =
        static_cast<double>(slot.frequency) * slot.settings.pitch / static_cast<double>(outputRate);
    const float gain = slot.settings.volume / 32768.0f;
    const auto length = static_cast<double>(slot.frames);
    const std::size_t right = slot.channels > 1 ? 1 : 0;  // mono feeds both sides
    const auto at = [&](std::size_t frame, std::size_t channel) {
        return static_cast<float>(
            slot.samples[frame * static_cast<std::size_t>(slot.channels) + channel]);
    };
    // Written as a negation so that a NaN step also counts as held.
    const bool held = !(step > 0.0);  // silent, and the position waits
    for (std::size_t out = 0; out < frames && !held; ++out) {
        if (slot.position >= length) {
            if (!slot.settings.loop) {
                break;
            }
            // Keeps the overshoot instead of jumping to 0, so loops stay in time: with length 100,
            // position 101.5 becomes 1.5. It also copes with a step longer than the clip.
            slot.position = std::fmod(slot.position, length);
        }
        float level = gain;
        if (slot.fading) {
            // The fade is lowered before the frame is written, so the last step ends the loop
            // without output, and the test after the loop then frees the slot.
            slot.fade -= fadeStep;
            if (slot.fade <= 0.0f) {
                break;
            }
            level *= slot.fade;
        }
        const auto frame = static_cast<std::size_t>(slot.position);
        const auto fraction = static_cast<float>(slot.position - static_cast<double>(frame));
        // Past the last frame a loop continues from the first; a single pass holds its last.
        std::size_t next = frame + 1;
        if (next >= slot.frames) {
            next = slot.settings.loop ? 0 : frame;
        }
        const float left = at(frame, 0) + (at(next, 0) - at(frame, 0)) * fraction;
        const float rightSample =
            at(frame, right) + (at(next, right) - at(frame, right)) * fraction;
        stereo[out * 2] += left * level;
        stereo[out * 2 + 1] += rightSample * level;
        slot.position += step;
    }
    // A held sound that was stopped has nothing left to fade.
    const bool faded = slot.fading && (held || slot.fade <= 0.0f);
    // Ends as soon as the last frame is out, so IsPlaying turns false without waiting
    // for one more buffer.
    if (faded || (!slot.settings.loop && slot.position >= length)) {
        // Frees the slot for reuse without touching slot.clip, whose release could free memory on
        // this thread.
        slot.playing = false;
        slot.samples = nullptr;
    }
}

void Mixer::Limit(float* stereo, std::size_t frames) {
    // Left and right are bent independently, each by its own level.
    std::for_each(stereo, stereo + frames * 2, [](float& sample) { sample = Soften(sample); });
}

}  // namespace engine
