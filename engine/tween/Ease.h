#pragma once

namespace engine {

// Named easing functions. Every new tween starts with OutQuad.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress of the ease at t (clamped to 0..1). 0 maps to 0 and 1 to 1; Back and Elastic
// overshoot in between.
float Evaluate(Ease ease, float t);

// The ease as a plain function for t already inside 0..1 (no clamping): the tween step
// keeps it per tween instead of switching on the ease every frame.
using EaseFunction = float (*)(float);
EaseFunction EaseFunctionOf(Ease ease);

}  // namespace engine
