#include "game/presentation/animation/LoopScaleButtonAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/common/ObjectTweens.h"
#include "game/presentation/animation/ScaleAnimation.h"

namespace game {

void LoopScaleButtonAnimation::Awake() {
    // A scale animation on the same object stops the loop at its creation and starts it when
    // it has shown; leaving it off here keeps that true whichever of the two wakes first.
    if (beginOnStart && !Owner().GetComponent<ScaleAnimation>()) {
        StartAnimation();
    }
}

void LoopScaleButtonAnimation::StartAnimation() {
    TweenLocalScale(Owner(), engine::Vector3(endScale), animationInfo.duration)
        .SetEase(animationInfo.curve)
        .SetId(this)
        .SetDelay(delay)
        .OnComplete([this] {
            TweenLocalScale(Owner(), engine::Vector3(beginScale), animationInfo.duration)
                .SetEase(animationInfo.curve)
                .SetId(this)
                .OnComplete([this] { StartAnimation(); });
        });
}

void LoopScaleButtonAnimation::StopAnimation() {
    engine::Tweens::Kill(this);
}

void LoopScaleButtonAnimation::OnDestroy() {
    StopAnimation();
}

void LoopScaleButtonAnimation::Visit(engine::FieldVisitor& v) {
    v.Field("beginOnStart", beginOnStart);
    v.Field("beginScale", beginScale);
    v.Field("endScale", endScale);
    v.Field("animationInfo", animationInfo);
    v.Field("delay", delay);
}

}  // namespace game
