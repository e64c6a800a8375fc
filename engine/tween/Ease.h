#pragma once

#include <array>
#include <cstddef>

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

inline constexpr std::size_t EASE_COUNT = static_cast<std::size_t>(Ease::InOutBounce) + 1;

using EaseFunction = float (*)(float);
namespace detail {
// Every ease by its number; read here so that the tween step reaches an ease in one
// indirect call, not a call into Ease.cpp first.
extern const std::array<EaseFunction, EASE_COUNT> EASE_FUNCTIONS;
}  // namespace detail

// The ease as a plain function for t already inside 0..1 (no clamping); an unknown
// number gives Linear.
inline EaseFunction EaseFunctionOf(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return detail::EASE_FUNCTIONS[i < EASE_COUNT ? i : 0];
}

}  // namespace engine
