#pragma once

#include "engine/tween/AnimationCurve.h"
#include "game/common/AnimationInfo.h"

namespace content::builder {

// Ease curves over 0..1 as keyframes, so that the content files carry them in full.
namespace Curves {

engine::AnimationCurve Linear();
// Starts fast, settles gently (out-quad).
engine::AnimationCurve EaseOut();
// Starts gently, leaves fast (in-quad).
engine::AnimationCurve EaseIn();
// Flat at both ends.
engine::AnimationCurve EaseInOut();
// Overshoots a little past 1 and comes back: things that pop into place.
engine::AnimationCurve BackOut();
// From 1 down to `end`, fast at first: a spin that winds down to a steady speed.
engine::AnimationCurve DecayTo(float end);

}  // namespace Curves

game::AnimationInfo Animation(float duration, engine::AnimationCurve curve, float delay = 0.0f);

}  // namespace content::builder
