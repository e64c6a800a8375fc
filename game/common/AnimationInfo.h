#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace game {

// Timing of one animation: a delay, a duration and an ease curve over 0..1.
struct AnimationInfo {
    float delay = 0.0f;
    float duration = 0.2f;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear();

    // Gives the tween the delay, the curve and the identifier, and returns it.
    template <class T>
    T& Setup(T& tween, engine::TweenId id) const {
        tween.SetDelay(delay).SetEase(curve).SetId(id);
        return tween;
    }
    template <class T>
    T Setup(T&& tween, engine::TweenId id) const {
        tween.SetDelay(delay).SetEase(curve).SetId(id);
        return tween;
    }

    void Visit(engine::FieldVisitor& v) {
        v.Field("delay", delay);
        v.Field("duration", duration);
        v.Field("curve", curve);
    }
};

}  // namespace game
