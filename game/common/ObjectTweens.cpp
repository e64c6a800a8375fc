#include "game/common/ObjectTweens.h"

#include <memory>

namespace game {

namespace {

engine::Tween Linked(engine::Tween tween, engine::SceneObject& object) {
    tween.SetTarget(&object).SetLink(object.LifeToken());
    return tween;
}

}  // namespace

// The getters and setters hold the object's address, not a handle: the link stops the tween
// before it would reach a destroyed object, and an address alone is stored in the tween
// without an allocation (a tween made again and again, like a looping pulse, allocates
// nothing).
engine::Tween TweenPosition(engine::SceneObject& object, const engine::Vector3& end,
                            float duration) {
    engine::SceneObject* target = &object;
    return Linked(engine::Tweens::To([target] { return target->Position(); },
                                     [target](const engine::Vector3& v) { target->SetPosition(v); },
                                     end, duration),
                  object);
}

engine::Tween TweenPositionY(engine::SceneObject& object, float endY, float duration) {
    engine::SceneObject* target = &object;
    return Linked(engine::Tweens::To([target] { return target->Position().y; },
                                     [target](const float& y) {
                                         engine::Vector3 p = target->Position();
                                         p.y = y;
                                         target->SetPosition(p);
                                     },
                                     endY, duration),
                  object);
}

engine::Tween TweenLocalScale(engine::SceneObject& object, const engine::Vector3& end,
                              float duration) {
    engine::SceneObject* target = &object;
    return Linked(
        engine::Tweens::To([target] { return target->LocalScale(); },
                           [target](const engine::Vector3& v) { target->SetLocalScale(v); }, end,
                           duration),
        object);
}

// This tween gets no link here, so the caller must see that whatever onValue uses outlives it.
engine::Tween TweenFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    // Both closures share this value after the function has returned, so it lives on the heap; a
    // captured reference to a local would dangle.
    auto value = std::make_shared<float>(from);
    return engine::Tweens::To([value] { return *value; },
                              [value, onValue = std::move(onValue)](const float& v) {
                                  *value = v;
                                  // The value is stored first, so the getter already agrees with
                                  // what the callback receives.
                                  onValue(v);
                              },
                              to, duration);
}

}  // namespace game
