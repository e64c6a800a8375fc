/*
 * Tweens a graphic between two colours that Awake settles once. Show heads for endColor and Hide
 * for startColor, and both dereference the graphic found by Awake, so Awake has to run before
 * either.
 */
#include "game/presentation/animation/ColorAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"

namespace game {

void ColorAnimation::Awake() {
    graphic = Owner().GetComponent<engine::Graphic>();
    if (!graphic) {
        throw engine::MissingObjectError("ColorAnimation on \"" + Owner().Name() +
                                         "\" needs a UI graphic on its object");
    }
    if (isEndColor) {
        endColor = color;
        startColor = graphic->color;
    } else {
        // The authored colour is read before the graphic is overwritten. With a red graphic and a
        // white `color`, red becomes the shown colour and the graphic starts out white.
        endColor = graphic->color;
        startColor = color;
        graphic->color = color;
    }
}

void ColorAnimation::Show() {
    BaseAnimation::Show();
    engine::Tween tween =
        engine::TweenColor(*graphic, endColor, showUiAnimationInfo.duration).SetUpdate(true);
    SetInfo(tween, ShowUiAnimationInfo());
}

void ColorAnimation::Hide(bool isImmediately) {
    BaseAnimation::Hide(isImmediately);
    const AnimationInfo& info = HideUiAnimationInfo();
    engine::Tween tween = engine::TweenColor(*graphic, startColor, info.duration).SetUpdate(true);
    SetInfo(tween, info);
    if (isImmediately) {
        // Works only after SetInfo, which ties the tween to this component.
        CompleteOwnTweens();
    }
}

void ColorAnimation::Visit(engine::FieldVisitor& v) {
    BaseAnimation::Visit(v);
    v.Field("color", color);
    v.Field("isEndColor", isEndColor);
}

}  // namespace game
