#pragma once

// The eases the tween step inlines, t inside 0..1: the common cheap ones, where the call
// would cost more than the ease, and the elastic ones, the dearest, where the call around
// their two libm calls shows.

#include <cmath>

#include "engine/core/Math.h"

namespace engine::detail {

constexpr float ELASTIC = 2.0f * Math::PI / 3.0f;
constexpr float ELASTIC_IN_OUT = 2.0f * Math::PI / 4.5f;

inline float LinearKernel(float t) {
    return t;
}

inline float InQuadKernel(float t) {
    return t * t;
}

inline float OutQuadKernel(float t) {
    return t * (2.0f - t);
}

inline float InElasticKernel(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC);
}

inline float OutElasticKernel(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    const float wave = std::sin((10.0f * t - 0.75f) * ELASTIC);
    return std::exp2(-10.0f * t) * wave + 1.0f;
}

inline float InOutElasticKernel(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                        std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT)) /
                          2.0f
                    : (std::exp2(-20.0f * t + 10.0f) *
                       std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT)) /
                              2.0f +
                          1.0f;
}

}  // namespace engine::detail
