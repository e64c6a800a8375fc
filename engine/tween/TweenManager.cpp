/*
 * Creates tweens and sequences and forwards stepping, killing and queries to its TweenStore. The
 * manager shares ownership of the store while handles keep weak pointers, so handles go dead once
 * the manager is destroyed and no running call still holds the store. To and ToDirect check their
 * arguments and meet in NewTween, which fills a fresh record and returns a handle to it. Current
 * gives the manager chosen with SetCurrent, or a fallback built on first use.
 */
#include "engine/tween/TweenManager.h"

#include <new>

#include "engine/core/Log.h"
#include "engine/tween/TweenStore.h"

namespace engine {
namespace {

// Not owned. Null means that Current answers with the fallback, so SetCurrent(nullptr) switches
// back to it.
TweenManager* currentManager = nullptr;

}  // namespace

TweenManager::TweenManager() : store(std::make_shared<detail::TweenStore>()) {}

TweenManager::~TweenManager() {
    // Only the current manager clears the pointer; destroying another one leaves the current
    // choice in place.
    if (currentManager == this) {
        currentManager = nullptr;
    }
}

TweenManager& TweenManager::Current() {
    if (currentManager) {
        return *currentManager;
    }
    // Never destroyed: components of cached prefabs kill their tweens while other statics
    // are torn down at exit, and they must find a manager then.
    alignas(TweenManager) static unsigned char storage[sizeof(TweenManager)];
    // The static is just a pointer into raw storage, so no destructor is registered for the
    // object. The initialiser runs once, on the first call that finds no current manager.
    static TweenManager* fallback = new (storage) TweenManager();
    return *fallback;
}

void TweenManager::SetCurrent(TweenManager* manager) {
    currentManager = manager;
}

// Both clocks go in together because each record picks one through the flag set by SetUpdate.
void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    store->Update(deltaTime, unscaledDeltaTime);
}

// Expects a callable getter and setter, since it checks neither. Only the end value is stored
// here; the start is read through the getter when the tween starts.
template <TweenValue T, class Setter>
Tween TweenManager::NewTween(TweenGetter<T>&& getter, Setter&& setter, T endValue, float duration) {
    const detail::TweenRecord r = store->NewRecord(detail::RecordKind::Tween);
    r.cold.getter.emplace<TweenGetter<T>>(std::move(getter));
    // Setter may be deduced as a const reference, as it is from ToDirect; decay_t strips that so
    // the record holds the setter itself.
    r.hot.setter.emplace<std::decay_t<Setter>>(std::forward<Setter>(setter));
    detail::StoreValue(endValue, r.values.to);
    // Negative and NaN durations become 0.
    r.cold.duration = duration > 0.0f ? duration : 0.0f;
    // Called once the fields are filled, as the setters in Tween.cpp do after a change.
    r.Refresh();
    return Tween(store, r.slot, r.cold.generation);
}

template <TweenValue T>
Tween TweenManager::To(TweenGetter<T> getter, TweenSetter<T> setter, T endValue, float duration) {
    if (!getter || !setter) {
        Log::Error("Tweens::To needs both a getter and a setter");
        return Tween();
    }
    return NewTween<T>(std::move(getter), std::move(setter), endValue, duration);
}

// T must be the type the DirectSetter was made for: its call function rebuilds that type from the
// tween's floats.
template <TweenValue T>
Tween TweenManager::ToDirect(TweenGetter<T> getter, const detail::DirectSetter& setter, T endValue,
                             float duration) {
    if (!getter) {
        Log::Error("Tweens::To needs both a getter and a setter");
        return Tween();
    }
    return NewTween<T>(std::move(getter), setter, endValue, duration);
}

// The template bodies live in this .cpp, so other files can link only to the types instantiated
// here. A further value type needs a line for To, one for ToDirect and its own branch in
// LoadValue, whose last branch yields a Color.
template Tween TweenManager::To<float>(TweenGetter<float>, TweenSetter<float>, float, float);
template Tween TweenManager::To<Vector2>(TweenGetter<Vector2>, TweenSetter<Vector2>, Vector2,
                                         float);
template Tween TweenManager::To<Vector3>(TweenGetter<Vector3>, TweenSetter<Vector3>, Vector3,
                                         float);
template Tween TweenManager::To<Vector4>(TweenGetter<Vector4>, TweenSetter<Vector4>, Vector4,
                                         float);
template Tween TweenManager::To<Color>(TweenGetter<Color>, TweenSetter<Color>, Color, float);
template Tween TweenManager::ToDirect<float>(TweenGetter<float>, const detail::DirectSetter&, float,
                                             float);
template Tween TweenManager::ToDirect<Vector2>(TweenGetter<Vector2>, const detail::DirectSetter&,
                                               Vector2, float);
template Tween TweenManager::ToDirect<Vector3>(TweenGetter<Vector3>, const detail::DirectSetter&,
                                               Vector3, float);
template Tween TweenManager::ToDirect<Vector4>(TweenGetter<Vector4>, const detail::DirectSetter&,
                                               Vector4, float);
template Tween TweenManager::ToDirect<Color>(TweenGetter<Color>, const detail::DirectSetter&, Color,
                                             float);

Sequence TweenManager::NewSequence() {
    const detail::TweenRecord r = store->NewRecord(detail::RecordKind::Sequence);
    // The generation goes into the handle so that Find can tell this sequence from a later user of
    // the same slot.
    return Sequence(store, r.slot, r.cold.generation);
}

// A TweenId is a bare address, so two equal objects at different addresses are different ids.
int TweenManager::Kill(TweenId idOrTarget, bool complete) {
    return store->KillMatching(idOrTarget, complete);
}

int TweenManager::Complete(TweenId idOrTarget) {
    return store->CompleteMatching(idOrTarget);
}

bool TweenManager::IsTweening(TweenId idOrTarget) const {
    return store->IsTweening(idOrTarget);
}

std::size_t TweenManager::ActiveCount() const {
    return store->ActiveCount();
}

void TweenManager::KillAll() {
    store->KillAll();
}

}  // namespace engine
