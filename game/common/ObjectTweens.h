#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

// Tweens of a scene object's placement. Each has the object as target and is linked to its
// life, so the tweens of a destroyed object stop on their own and never touch it.
engine::Tween TweenPosition(engine::SceneObject& object, const engine::Vector3& end,
                            float duration);
// Only the world y; x and z are left to whatever else moves the object.
engine::Tween TweenPositionY(engine::SceneObject& object, float endY, float duration);
engine::Tween TweenLocalScale(engine::SceneObject& object, const engine::Vector3& end,
                              float duration);

// A plain float from `from` to `to`, handed to onValue on every step.
engine::Tween TweenFloat(float from, float to, float duration, std::function<void(float)> onValue);
}  // namespace game
