/*
 * Adds the playing voices of a fixed slot table into the caller's stereo buffer. Start claims the
 * first free slot and returns its index and generation; Change, Stop and IsPlaying reach the slot
 * through Find, which turns away tickets whose sound has ended. Mix clears the buffer, has MixSlot
 * add each voice and clamps the sum. Find and MixSlot take no lock themselves, so they must be
 * called with the mutex held.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At least 1, because MixSlot divides by it.
Mixer::Mixer(int outputRate) : outputRate(std::max(outputRate, 1)) {}

void Mixer::SetOutputRate(int rate) {
    std::lock_guard lock(mutex);
    outputRate = std::max(rate, 1);
}

MixerTicket Mixer::Start(const AudioClip& clip, const MixerSettings& settings) {
    if (clip.FrameCount() == 0) {
        return {};
    }
    std::lock_guard lock(mutex);
    for (int i = 0; i < MAX_VOICES; ++i) {
        Slot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.playing) {
            continue;
        }
        // A new number for each start makes tickets of the slot's earlier sound fail in Find.
        ++slot.generation;
        slot.playing = true;
        slot.samples = clip.Samples().data();
        slot.frames = clip.FrameCount();
        slot.channels = clip.Channels();
        slot.frequency = clip.Frequency();
        slot.position = 0.0;
        slot.settings = settings;
        return MixerTicket{i, slot.generation};
    }
    return {};
}

const Mixer::Slot* Mixer::Find(MixerTicket ticket) const {
    if (ticket.slot < 0 || ticket.slot >= MAX_VOICES) {
        return nullptr;
    }
    const Slot& slot = slots[static_cast<std::size_t>(ticket.slot)];
    return slot.playing && slot.generation == ticket.generation ? &slot : nullptr;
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
        slot->playing = false;
        slot->samples = nullptr;
    }
}

bool Mixer::IsPlaying(MixerTicket ticket) const {
    std::lock_guard lock(mutex);
    return Find(ticket) != nullptr;
}

void Mixer::Mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + frames * 2, 0.0f);
    {
        std::lock_guard lock(mutex);
        for (Slot& slot : slots) {
            if (slot.playing) {
                MixSlot(slot, stereo, frames);
            }
        }
    }
    // Clamped once, after all voices are summed: 0.8 + 0.7 gives 1.5 and leaves as 1.0. This
    // touches only the caller's buffer, so the lock is already released.
    std::for_each(stereo, stereo + frames * 2,
                  [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
}

void Mixer::MixSlot(Slot& slot, float* stereo, std::size_t frames) const {
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output
    // steps by 0.5.
    const double step =
        static_cast<double>(slot.frequency) * slot.settings.pitch / static_cast<double>(outputRate);
    // Written as a negation so that a NaN pitch is held too.
    if (!(step > 0.0)) {
        return;  // held: silent, and the position waits
    }
    const float gain = slot.settings.volume / 32768.0f;
    const auto length = static_cast<double>(slot.frames);
    const std::size_t right = slot.channels > 1 ? 1 : 0;  // mono feeds both sides
    const auto at = [&](std::size_t frame, std::size_t channel) {
        return static_cast<float>(
            slot.samples[frame * static_cast<std::size_t>(slot.channels) + channel]);
    };
    for (std::size_t out = 0; out < frames; ++out) {
        if (slot.position >= length) {
            if (!slot.settings.loop) {
                break;
            }
            // Keeps the overshoot, so the loop stays in time: position 100.5 in a clip of 100
            // frames becomes 0.5. It also copes with a step longer than the clip.
            slot.position = std::fmod(slot.position, length);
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
        stereo[out * 2] += left * gain;
        stereo[out * 2 + 1] += rightSample * gain;
        slot.position += step;
    }
    // Ends as soon as the last frame is out, so IsPlaying turns false without waiting
    // for one more buffer.
    if (!slot.settings.loop && slot.position >= length) {
        slot.playing = false;
        slot.samples = nullptr;
    }
}

}  // namespace engine
