/*
 * Supplies the easing curves and the table that turns an Ease number into a function. Evaluate
 * clamps t and calls through the table; EaseFunctionOf in the header reads the same table without
 * clamping, so the kernels count on t being in range. The power eases share Pow, and the bounce
 * eases are mirrored or scaled from OutBounce. A table entry's position is its only link to the
 * enum, so both lists must change together.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/tween/EaseKernels.h"

namespace engine {
namespace {

using detail::InElasticKernel;
using detail::InOutElasticKernel;
using detail::InQuadKernel;
using detail::LinearKernel;
using detail::OutElasticKernel;
using detail::OutQuadKernel;

constexpr float BACK = 1.70158f;
// Each half of InOutBackKernel is scaled to half height. With this larger factor, about 2.595, its
// dip below 0 is still about 0.1, the same as InBackKernel's with BACK.
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas of equal curvature, each centred by shifting t and lifted by a constant so that
// neighbours meet at 1. n equals d * d, so the first arc reaches 1 at t = 1 / d. For t = 0.5 the
// second arc applies: t becomes about -0.0455 and the result is 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Multiplies repeatedly, so a negative base keeps its sign for odd n, as OutBackKernel needs with
// t - 1. n must be at least 1; anything lower returns t itself.
float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) {
        r *= t;
    }
    return r;
}

float In(float t, int n) {
    return Pow(t, n);
}
float Out(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
float InOut(float t, int n) {
    // The factor 2^(n-1) makes the first half end at 0.5, where the mirrored second half begins.
    // For n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 0.9375.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Each ease for t inside 0..1, in the order of the enum.
float InSineKernel(float t) {
    return 1.0f - std::cos(t * Math::PI / 2.0f);
}

float OutSineKernel(float t) {
    return std::sin(t * Math::PI / 2.0f);
}

float InOutSineKernel(float t) {
    return -(std::cos(Math::PI * t) - 1.0f) / 2.0f;
}

float InOutQuadKernel(float t) {
    return InOut(t, 2);
}

float InCubicKernel(float t) {
    return In(t, 3);
}

float OutCubicKernel(float t) {
    return Out(t, 3);
}

float InOutCubicKernel(float t) {
    return InOut(t, 3);
}

float InQuartKernel(float t) {
    return In(t, 4);
}

float OutQuartKernel(float t) {
    return Out(t, 4);
}

float InOutQuartKernel(float t) {
    return InOut(t, 4);
}

float InQuintKernel(float t) {
    return In(t, 5);
}

float OutQuintKernel(float t) {
    return Out(t, 5);
}

float InOutQuintKernel(float t) {
    return InOut(t, 5);
}

float InExpoKernel(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the exact start needs its own
    // case. OutExpoKernel has the same gap at t = 1.
    return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}

float OutExpoKernel(float t) {
    return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}

float InOutExpoKernel(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                    : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

float InCircKernel(float t) {
    // A t above 1 would put a negative number under the root and yield NaN.
    return 1.0f - std::sqrt(1.0f - t * t);
}

float OutCircKernel(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}

float InOutCircKernel(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                    : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
}

float InBackKernel(float t) {
    // Negative while t is below BACK / (BACK + 1), about 0.63, which is the pull back before the
    // rise to 1.
    return (BACK + 1.0f) * t * t * t - BACK * t * t;
}

float OutBackKernel(float t) {
    return 1.0f + (BACK + 1.0f) * Pow(t - 1.0f, 3) + BACK * Pow(t - 1.0f, 2);
}

float InOutBackKernel(float t) {
    return t < 0.5f ? (Pow(2.0f * t, 2) * ((BACK_IN_OUT + 1.0f) * 2.0f * t - BACK_IN_OUT)) / 2.0f
                    : (Pow(2.0f * t - 2.0f, 2) *
                           ((BACK_IN_OUT + 1.0f) * (t * 2.0f - 2.0f) + BACK_IN_OUT) +
                       2.0f) /
                          2.0f;
}

float InBounceKernel(float t) {
    // The In form is the Out form turned half round: time runs backwards and the result is taken
    // from 1.
    return 1.0f - OutBounce(1.0f - t);
}

float OutBounceKernel(float t) {
    return OutBounce(t);
}

float InOutBounceKernel(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                    : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

}  // namespace

namespace detail {

// to_array counts the list: one ease too few or too many does not compile.
constexpr std::array<EaseFunction, EASE_COUNT> EASE_FUNCTIONS = std::to_array<EaseFunction>({
    LinearKernel,      InSineKernel,     OutSineKernel,      InOutSineKernel, InQuadKernel,
    OutQuadKernel,     InOutQuadKernel,  InCubicKernel,      OutCubicKernel,  InOutCubicKernel,
    InQuartKernel,     OutQuartKernel,   InOutQuartKernel,   InQuintKernel,   OutQuintKernel,
    InOutQuintKernel,  InExpoKernel,     OutExpoKernel,      InOutExpoKernel, InCircKernel,
    OutCircKernel,     InOutCircKernel,  InBackKernel,       OutBackKernel,   InOutBackKernel,
    InElasticKernel,   OutElasticKernel, InOutElasticKernel, InBounceKernel,  OutBounceKernel,
    InOutBounceKernel,
});

}  // namespace detail

float Evaluate(Ease ease, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return EaseFunctionOf(ease)(t);
}

}  // namespace engine
