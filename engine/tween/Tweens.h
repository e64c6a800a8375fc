#pragma once

#include <type_traits>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

// The tweening library's entry points, on TweenManager::Current().
//
//     Tweens::To([this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.5f)
//         .SetEase(Ease::InQuad)
//         .SetId(this);
class Tweens {
  public:
    // T comes from the end value (float, Vector2, Vector3, Vector4 or Color).
    template <TweenValue T>
    static Tween To(std::type_identity_t<TweenGetter<T>> getter,
                    std::type_identity_t<TweenSetter<T>> setter, T endValue, float duration) {
        return TweenManager::Current().To<T>(std::move(getter), std::move(setter), endValue,
                                             duration);
    }
    template <TweenValue T, InlineSetter<T> S>
    static Tween To(std::type_identity_t<TweenGetter<T>> getter, S setter, T endValue,
                    float duration) {
        return TweenManager::Current().To<T>(std::move(getter), setter, endValue, duration);
    }
    static Sequence NewSequence() { return TweenManager::Current().NewSequence(); }
    static int Kill(TweenId idOrTarget, bool complete = false) {
        return TweenManager::Current().Kill(idOrTarget, complete);
    }
    static int Complete(TweenId idOrTarget) { return TweenManager::Current().Complete(idOrTarget); }
    static bool IsTweening(TweenId idOrTarget) {
        return TweenManager::Current().IsTweening(idOrTarget);
    }
    static void KillAll() { TweenManager::Current().KillAll(); }
};

}  // namespace engine
