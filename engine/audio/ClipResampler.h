#pragma once

// Internal to engine_audio.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clip converted to the rate by SDL's audio stream, as long as the clip (its length in
// seconds kept). Needs SDL's audio started, so that SDL can use its best resampler
// (libsamplerate where SDL has it). Nullptr with problem set when SDL refuses.
std::shared_ptr<const AudioClip> ResampleClip(const AudioClip& clip, int rate,
                                              std::string& problem);

}  // namespace engine
