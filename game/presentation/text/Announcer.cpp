/*
 * Fades a set of texts in with a random phrase and out again. Awake puts them in their start
 * colours, Show writes one phrase to all of them and fades to the end colours, and Hide fades
 * back. The tweens carry this object as their id, which lets OnDestroy stop them together.
 */
#include "game/presentation/text/Announcer.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/common/Extentions.h"

namespace game {

void Announcer::Visit(engine::FieldVisitor& v) {
    v.Field("texts", texts);
    v.Field("showAnimationInfo", showAnimationInfo);
    v.Field("hideAnimationInfo", hideAnimationInfo);
    v.Field("announcerGraphicInfos", announcerGraphicInfos);
}

void Announcer::Awake() {
    for (const AnnouncerGraphicInfo& info : announcerGraphicInfos) {
        if (info.text) {
            info.text->color = info.startColor;
        }
    }
}

void Announcer::OnDestroy() {
    engine::Tweens::Kill(this);
}

engine::Tween Announcer::ColorTween(const engine::Handle<engine::UiText>& text,
                                    const engine::Color& end, const AnimationInfo& info) {
    // The lambdas check their handle at each step, since the text may be destroyed while the tween
    // runs. Only the duration and curve of info are used here.
    engine::Tween tween =
        engine::Tweens::To([text] { return text ? text->color : engine::Color::White(); },
                           [text](const engine::Color& color) {
                               if (text) {
                                   text->color = color;
                               }
                           },
                           end, info.duration);
    tween.SetEase(info.curve).SetId(this);
    return tween;
}

void Announcer::Show() {
    currentText = Extentions::RandomValue(texts);
    for (const AnnouncerGraphicInfo& info : announcerGraphicInfos) {
        if (!info.text) {
            continue;
        }
        info.text->text = currentText;
        ColorTween(info.text, info.endColor, showAnimationInfo);
    }
}

void Announcer::Hide() {
    for (const AnnouncerGraphicInfo& info : announcerGraphicInfos) {
        if (!info.text) {
            continue;
        }
        // Each text has its own sequence, so they fade side by side; with delay 1 and duration 0.5
        // a text is back at its start colour after 1.5 seconds.
        engine::Tweens::NewSequence()
            .SetId(this)
            .AppendInterval(hideAnimationInfo.delay)
            .Append(ColorTween(info.text, info.startColor, hideAnimationInfo));
    }
}

}  // namespace game
