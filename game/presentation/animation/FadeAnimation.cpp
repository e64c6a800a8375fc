/*
 * Fades the graphics that Awake collects together with their authored alpha. Show tweens each one
 * to its own authored alpha and Hide tweens them all to beginAlpha, while Play runs a single curve
 * over the alpha instead. Graphics destroyed in the meantime are skipped.
 */
#include "game/presentation/animation/FadeAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"
#include "game/common/ObjectTweens.h"

namespace game {

void FadeAnimation::Awake() {
    for (const auto& graphic : Owner().GetComponents<engine::Graphic>()) {
        // The alpha has to be stored now, since fading overwrites it in the graphic.
        alphaByGraphics.emplace_back(graphic, graphic->color.a);
    }
}

void FadeAnimation::SetBeginAlphaAndEnable() {
    CallForAllGraphics([this](engine::Graphic& graphic, float) {
        graphic.color.a = beginAlpha;
        // Brings back graphics that an earlier Play disabled at its end.
        graphic.SetEnabled(true);
    });
}

void FadeAnimation::Show() {
    BaseAnimation::Show();
    if (setInBegin) {
        SetBeginAlphaAndEnable();
    }
    CallForAllGraphics([this](engine::Graphic& graphic, float alpha) {
        engine::Tween tween =
            engine::TweenAlpha(graphic, alpha, showUiAnimationInfo.duration).SetUpdate(true);
        SetInfo(tween, ShowUiAnimationInfo());
    });
}

void FadeAnimation::Hide(bool isImmediately) {
    BaseAnimation::Hide(isImmediately);
    const AnimationInfo& info = HideUiAnimationInfo();
    // Capturing info by reference is fine because the action runs inside this call and is not
    // kept.
    CallForAllGraphics([this, &info](engine::Graphic& graphic, float) {
        engine::Tween tween =
            engine::TweenAlpha(graphic, beginAlpha, info.duration).SetUpdate(true);
        SetInfo(tween, info);
    });
    // Done once after the loop, as it completes the tweens of all the graphics together.
    if (isImmediately) {
        CompleteOwnTweens();
    }
}

void FadeAnimation::Play() {
    BaseAnimation::Play();
    if (setInBegin) {
        SetBeginAlphaAndEnable();
    }
    CallForAllGraphics([this](engine::Graphic& graphic, float) {
        // The callbacks run in later frames, so they hold a handle and test it instead of keeping
        // the reference.
        engine::Handle<engine::Graphic> target(&graphic);
        // Red, green and blue stay as they were when Play began; a colour set elsewhere meanwhile
        // is overwritten at the next step.
        const engine::Color captured = graphic.color;
        engine::AnimationCurve curve = oneCurveAnimationInfo.curve;
        engine::Tween tween = TweenFloat(0.0f, 1.0f, oneCurveAnimationInfo.duration,
                                         [target, captured, curve](float v) {
                                             if (target) {
                                                 engine::Color c = captured;
                                                 // The curve's value is the alpha itself, not a
                                                 // factor: where the curve gives 0.8 at v = 0.5, the
                                                 // graphic gets 0.8 whatever its authored alpha.
                                                 c.a = curve.Evaluate(v);
                                                 target->color = c;
                                             }
                                         });
        tween.SetId(this).SetLink(graphic.LifeToken());
        if (isDisableOnEnd) {
            tween.OnComplete([target] {
                if (target) {
                    target->SetEnabled(false);
                }
            });
        }
    });
}

void FadeAnimation::Visit(engine::FieldVisitor& v) {
    BaseAnimation::Visit(v);
    v.Field("setInBegin", setInBegin);
    v.Field("beginAlpha", beginAlpha);
    v.Field("oneCurveAnimationInfo", oneCurveAnimationInfo);
    v.Field("isDisableOnEnd", isDisableOnEnd);
}

}  // namespace game
