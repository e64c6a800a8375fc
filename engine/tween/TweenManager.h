#pragma once

#include <cstddef>
#include <memory>

#include "engine/tween/InlineSetter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// Owns every running tween and sequence and advances them once per frame. Callbacks may
// create, kill or complete tweens (themselves included) while the manager updates; tweens
// created during an update first step in the next one.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the Tweens facade works on: the one set, or else a default one made on
    // first use (so plain unit tests need no set-up).
    static TweenManager& Current();
    // nullptr goes back to the default manager.
    static void SetCurrent(TweenManager* manager);

    // Advances every tween by deltaTime, or by unscaledDeltaTime when it was set to update
    // on unscaled time.
    void Update(float deltaTime, float unscaledDeltaTime);

    template <TweenValue T>
    Tween To(TweenGetter<T> getter, TweenSetter<T> setter, T endValue, float duration);
    // The same for a small plain lambda setter, kept in the tween and called directly:
    // cheaper per step than going through std::function.
    template <TweenValue T, InlineSetter<T> S>
    Tween To(TweenGetter<T> getter, S setter, T endValue, float duration) {
        return ToDirect<T>(std::move(getter), detail::DirectSetter::Of<T>(setter), endValue,
                           duration);
    }
    Sequence NewSequence();

    // Every tween and sequence whose identifier or target is idOrTarget (a null id matches
    // nothing). Tweens inside sequences go with their sequence. Return how many were hit.
    int Kill(TweenId idOrTarget, bool complete = false);
    int Complete(TweenId idOrTarget);
    bool IsTweening(TweenId idOrTarget) const;

    // Tweens and sequences running on their own (not counting those inside sequences).
    std::size_t ActiveCount() const;
    void KillAll();

  private:
    template <TweenValue T>
    Tween ToDirect(TweenGetter<T> getter, const detail::DirectSetter& setter, T endValue,
                   float duration);
    template <TweenValue T, class Setter>
    Tween NewTween(TweenGetter<T>&& getter, Setter&& setter, T endValue, float duration);

    std::shared_ptr<detail::TweenStore> store;
};

extern template Tween TweenManager::To<float>(TweenGetter<float>, TweenSetter<float>, float, float);
extern template Tween TweenManager::To<Vector2>(TweenGetter<Vector2>, TweenSetter<Vector2>, Vector2,
                                                float);
extern template Tween TweenManager::To<Vector3>(TweenGetter<Vector3>, TweenSetter<Vector3>, Vector3,
                                                float);
extern template Tween TweenManager::To<Vector4>(TweenGetter<Vector4>, TweenSetter<Vector4>, Vector4,
                                                float);
extern template Tween TweenManager::To<Color>(TweenGetter<Color>, TweenSetter<Color>, Color, float);
extern template Tween TweenManager::ToDirect<float>(TweenGetter<float>, const detail::DirectSetter&,
                                                    float, float);
extern template Tween TweenManager::ToDirect<Vector2>(TweenGetter<Vector2>,
                                                      const detail::DirectSetter&, Vector2, float);
extern template Tween TweenManager::ToDirect<Vector3>(TweenGetter<Vector3>,
                                                      const detail::DirectSetter&, Vector3, float);
extern template Tween TweenManager::ToDirect<Vector4>(TweenGetter<Vector4>,
                                                      const detail::DirectSetter&, Vector4, float);
extern template Tween TweenManager::ToDirect<Color>(TweenGetter<Color>, const detail::DirectSetter&,
                                                    Color, float);

}  // namespace engine
