#pragma once

#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>

#include "engine/tween/TweenValue.h"

namespace engine {

// Room for a setter kept inside the tween.
inline constexpr std::size_t INLINE_SETTER_BYTES = 24;

// A setter small and plain enough (a lambda capturing a pointer or two) to live inside the
// tween itself and be called without std::function's layer.
template <class S, class T>
concept InlineSetter = std::is_class_v<S> && std::is_trivially_copyable_v<S> &&
                           std::is_trivially_destructible_v<S> && sizeof(S) <= INLINE_SETTER_BYTES
                       && alignof(S) <= alignof(void*) && std::invocable<const S&, const T&>;

namespace detail {

// The value a tween's four floats stand for.
template <TweenValue T>
T LoadValue(const float* v) {
    if constexpr (std::is_same_v<T, float>) {
        return v[0];
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Vector2(v[0], v[1]);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Vector3(v[0], v[1], v[2]);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return Vector4(v[0], v[1], v[2], v[3]);
    } else {
        return Color(v[0], v[1], v[2], v[3]);
    }
}

// An InlineSetter copied into the tween, with the function that calls it.
struct DirectSetter {
    void (*call)(const DirectSetter& self, const float* value) = nullptr;
    alignas(void*) unsigned char data[INLINE_SETTER_BYTES] = {};

    template <TweenValue T, InlineSetter<T> S>
    static DirectSetter Of(const S& setter) {
        DirectSetter direct;
        ::new (static_cast<void*>(direct.data)) S(setter);
        direct.call = [](const DirectSetter& self, const float* value) {
            (*std::launder(reinterpret_cast<const S*>(self.data)))(LoadValue<T>(value));
        };
        return direct;
    }
};

}  // namespace detail
}  // namespace engine
