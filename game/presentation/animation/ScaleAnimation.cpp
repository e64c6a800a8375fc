/*
 * Tweens the owner's scale to endScale on show and to beginScale on hide, and ties a pulse loop on
 * the same object to those two calls. Awake looks the loop up once and stops it; Show starts it
 * when its own tween completes, and Hide stops it before scaling back. An object without a loop
 * component just gets the tweens.
 */
#include "game/presentation/animation/ScaleAnimation.h"

#include "engine/core/SceneObject.h"
#include "game/common/ObjectTweens.h"
#include "game/presentation/animation/LoopScaleButtonAnimation.h"

namespace game {

void ScaleAnimation::Awake() {
    loopScaleButtonAnimation = Owner().GetComponent<LoopScaleButtonAnimation>();
    if (loopScaleButtonAnimation) {
        loopScaleButtonAnimation->StopAnimation();
    }
}

void ScaleAnimation::Show() {
    BaseAnimation::Show();
    if (setInBegin) {
        Owner().SetLocalScale(engine::Vector3(beginScale));
    }
    engine::Tween tween =
        TweenLocalScale(Owner(), engine::Vector3(endScale), showUiAnimationInfo.duration)
            .SetUpdate(true);
    SetInfo(tween, ShowUiAnimationInfo());
    // The handle is captured by value and tested when the tween ends, not when Show runs.
    tween.OnComplete([loop = loopScaleButtonAnimation] {
        if (loop) {
            loop->StartAnimation();
        }
    });
}

void ScaleAnimation::Hide(bool isImmediately) {
    BaseAnimation::Hide(isImmediately);
    // Stopped before the hide tween is made, so that the pulse does not work on the same scale.
    if (loopScaleButtonAnimation) {
        loopScaleButtonAnimation->StopAnimation();
    }
    const AnimationInfo& info = HideUiAnimationInfo();
    engine::Tween tween =
        TweenLocalScale(Owner(), engine::Vector3(beginScale), info.duration).SetUpdate(true);
    SetInfo(tween, info);
    // An immediate hide still builds the tween and then finishes it, so both ways share one
    // target.
    if (isImmediately) {
        CompleteOwnTweens();
    }
}

void ScaleAnimation::Visit(engine::FieldVisitor& v) {
    BaseAnimation::Visit(v);
    v.Field("setInBegin", setInBegin);
    v.Field("beginScale", beginScale);
    v.Field("endScale", endScale);
}

}  // namespace game
