/*
 * Builds tweens from a getter and a setter: the placement tweens read and write a scene object,
 * while TweenFloat works on a number of its own. The placement closures hold a handle instead of
 * the reference they were given and test it on each call, so one that runs after the object is
 * gone reads a fallback value or writes nothing. Linked then sets the target and the life link.
 */
#include "game/common/ObjectTweens.h"

#include <memory>

namespace game {

namespace {

engine::Tween Linked(engine::Tween tween, engine::SceneObject& object) {
    tween.SetTarget(&object).SetLink(object.LifeToken());
    return tween;
}

}  // namespace

engine::Tween TweenPosition(engine::SceneObject& object, const engine::Vector3& end,
                            float duration) {
    engine::Handle<engine::SceneObject> target = object.Self();
    return Linked(
        engine::Tweens::To([target] { return target ? target->Position() : engine::Vector3(0.0f); },
                           [target](const engine::Vector3& v) {
                               if (target) {
                                   target->SetPosition(v);
                               }
                           },
                           end, duration),
        object);
}

engine::Tween TweenPositionY(engine::SceneObject& object, float endY, float duration) {
    engine::Handle<engine::SceneObject> target = object.Self();
    return Linked(engine::Tweens::To([target] { return target ? target->Position().y : 0.0f; },
                                     [target](const float& y) {
                                         if (target) {
                                             // Reading the whole position at each step keeps the
                                             // current x and z; a copy taken when the tween was
                                             // made would undo other movement.
                                             engine::Vector3 p = target->Position();
                                             p.y = y;
                                             target->SetPosition(p);
                                         }
                                     },
                                     endY, duration),
                  object);
}

engine::Tween TweenLocalScale(engine::SceneObject& object, const engine::Vector3& end,
                              float duration) {
    engine::Handle<engine::SceneObject> target = object.Self();
    return Linked(engine::Tweens::To(
                      [target] { return target ? target->LocalScale() : engine::Vector3(1.0f); },
                      [target](const engine::Vector3& v) {
                          if (target) {
                              target->SetLocalScale(v);
                          }
                      },
                      end, duration),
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
