/*
 * Slides a button between two x positions: beginXPosition when hidden, beginXPosition plus xOffset
 * when shown. Show and Hide first kill the running slide, which carries this object as identifier,
 * then start a new one from wherever the tab is. Clicks leave through the static OnPress event.
 */
#include "game/ui/menu/SkipButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void SkipButton::Visit(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("rectTransform", rectTransform);
    v.Field("showAnimationInfo", showAnimationInfo);
    v.Field("xOffset", xOffset);
}

void SkipButton::Awake() {
    CaptureBeginX();
    click.Set(button, [] { OnPress.Raise(); });
}

void SkipButton::OnDestroy() {
    engine::Tweens::Kill(this);
    click.Reset();
}

void SkipButton::CaptureBeginX() {
    // Taken once only: a later reading could catch the tab in mid-slide or in view and shift both
    // ends.
    if (!beginXPosition && rectTransform) {
        beginXPosition = rectTransform->AnchoredPosition().x;
    }
}

void SkipButton::SlideTo(float x) {
    engine::Handle<engine::RectTransform> rect = rectTransform;
    if (!rect) {
        return;
    }
    engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
                       [rect](float value) {
                           if (rect) {
                               rect->SetAnchoredPosition({value, rect->AnchoredPosition().y});
                           }
                       },
                       x, showAnimationInfo.duration)
        .SetEase(showAnimationInfo.curve)
        .SetId(this);
}

void SkipButton::Show() {
    Owner().SetActive(true);
    isHided = false;
    engine::Tweens::Kill(this);
    CaptureBeginX();
    // With an authored x of -150 and an xOffset of 200 the tab stops at 50.
    SlideTo(beginXPosition.value_or(0.0f) + xOffset);
}

void SkipButton::Hide(bool isImmediately) {
    isHided = true;
    engine::Tweens::Kill(this);
    CaptureBeginX();
    SlideTo(beginXPosition.value_or(0.0f));
    // An immediate hide starts the slide too; completing it jumps to the end value.
    if (isImmediately) {
        engine::Tweens::Complete(this);
    }
}

}  // namespace game
