#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// A tiny synthesizer for placeholder sound effects and test clips.
struct ToneNote {
    float start = 0.0f;         // seconds from the start of the clip
    float duration = 0.1f;      // seconds
    float frequency = 440.0f;   // Hz at the note's start
    float endFrequency = 0.0f;  // Hz at its end, gliding smoothly; 0 keeps the start frequency
    float volume = 0.5f;        // peak level, 0..1
    float attack = 0.005f;      // seconds of fade-in
    float decay = 0.0f;         // exponential fall-off per second after the attack; 0 holds
    float overtone = 0.0f;      // share of the octave above, for a brighter sound (0..1)
};

inline constexpr int TONE_SAMPLE_RATE = 22050;

// Mixes the notes into a mono clip as long as the last note's end. Every note fades
// out over its last milliseconds so that it never clicks; the mix is clipped to full
// scale. Notes with a non-positive duration or frequency are skipped. Returns nullptr
// only for a sample rate that is not positive.
std::shared_ptr<AudioClip> SynthesizeTones(std::span<const ToneNote> notes,
                                           int sampleRate = TONE_SAMPLE_RATE);

// A sine beep of the given pitch and length.
std::shared_ptr<AudioClip> MakeBeep(float frequency, float seconds, float volume = 0.5f,
                                    int sampleRate = TONE_SAMPLE_RATE);

// Writes MakeBeep(frequency, seconds) as a WAV file.
bool WriteBeep(const std::filesystem::path& path, float frequency, float seconds,
               std::string* error);

}  // namespace engine
