/*
 * Slides a rectangle between two anchored positions that Awake derives from the authored one. Show
 * moves to endPosition and Hide to beginPosition, each starting from wherever the rectangle is at
 * that moment. Both need the rectangle that Awake looks up.
 */
#include "game/presentation/animation/LocalMoveAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"

namespace game {

void LocalMoveAnimation::Awake() {
    rectTransform = Owner().GetComponent<engine::RectTransform>();
    if (!rectTransform) {
        throw engine::MissingObjectError("LocalMoveAnimation on \"" + Owner().Name() +
                                         "\" needs a RectTransform on its object");
    }
    // Read before setInBegin moves the rectangle. Authored (10, 20) with offset (0, -100) gives a
    // hidden position of (10, -80).
    const engine::Vector2 authored = rectTransform->AnchoredPosition();
    beginPosition = engine::Vector3(authored + offset, 0.0f);
    endPosition = engine::Vector3(authored, 0.0f);
    if (setInBegin) {
        rectTransform->SetAnchoredPosition(engine::Vector2(beginPosition));
    }
}

void LocalMoveAnimation::Show() {
    BaseAnimation::Show();
    // The target is taken at the call, so SetEndPosition affects the next Show and leaves the
    // hidden position unchanged.
    engine::Tween tween = engine::TweenAnchoredPosition(
        *rectTransform, engine::Vector2(endPosition), showUiAnimationInfo.duration);
    SetInfo(tween, ShowUiAnimationInfo());
}

void LocalMoveAnimation::Hide(bool isImmediately) {
    BaseAnimation::Hide(isImmediately);
    const AnimationInfo& info = HideUiAnimationInfo();
    engine::Tween tween = engine::TweenAnchoredPosition(
        *rectTransform, engine::Vector2(beginPosition), info.duration);
    SetInfo(tween, info);
    if (isImmediately) {
        CompleteOwnTweens();
    }
}

void LocalMoveAnimation::Visit(engine::FieldVisitor& v) {
    BaseAnimation::Visit(v);
    v.Field("setInBegin", setInBegin);
    v.Field("offset", offset);
}

}  // namespace game
