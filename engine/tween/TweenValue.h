#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// The value types a tween can drive; they are interpolated component by component,
// unclamped, so overshooting eases overshoot the value too.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Color>;

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(const T&)>;

}  // namespace engine
