/*
 * Switches the owning object on and kills this component's tweens; it starts none itself, so the
 * motion is left to subclasses.
 */
#include "game/common/BaseAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void BaseAnimation::Show() {
    if (useShow) {
        Owner().SetActive(true);
    }
}

void BaseAnimation::Play() {
    Owner().SetActive(true);
}

void BaseAnimation::Hide(bool /*isImmediately*/) {
    // The object stays active after this; only its tweens are killed.
    if (useHide) {
        engine::Tweens::Kill(this);
    }
}

void BaseAnimation::Stop() {
    engine::Tweens::Kill(this);
}

float BaseAnimation::ShowTime() const {
    return useShow ? showUiAnimationInfo.duration + showUiAnimationInfo.delay : 0.0f;
}

float BaseAnimation::HideTime() const {
    // The record is chosen before useHide is tested: with useAsShow, a show delay of 0.1 and
    // duration of 0.2 give 0.3.
    const AnimationInfo& info = HideUiAnimationInfo();
    return useHide ? info.duration + info.delay : 0.0f;
}

void BaseAnimation::CompleteOwnTweens() {
    engine::Tweens::Complete(this);
}

void BaseAnimation::OnDestroy() {
    Stop();
}

void BaseAnimation::Visit(engine::FieldVisitor& v) {
    v.Field("useShow", useShow);
    v.Field("showUiAnimationInfo", showUiAnimationInfo);
    v.Field("useHide", useHide);
    v.Field("useAsShow", useAsShow);
    v.Field("hideUiAnimationInfo", hideUiAnimationInfo);
}

}  // namespace game
