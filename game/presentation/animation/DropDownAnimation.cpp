/*
 * Builds one sequence per call that moves a list of elements away from a start element or back to
 * it. ShowAnimation records the elements it moved, and HideAnimation walks that record backwards.
 * Both kill what this component was still playing, so a show and a hide never run against each
 * other.
 */
#include "game/presentation/animation/DropDownAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

void DropDownAnimation::ShowAnimation(
    const std::vector<engine::Handle<engine::RectTransform>>& animationObjects,
    std::function<void()> onComplete) {
    engine::Sequence sequence = engine::Tweens::NewSequence();
    engine::Tweens::Kill(this);  // the new sequence has no identifier yet and survives
    // Starts an empty record, dropping that of an earlier show; until the first show there is none
    // at all.
    lastAnimatedObjects.emplace();
    for (size_t i = 0; i < animationObjects.size(); ++i) {
        engine::RectTransform& element = *animationObjects[i];
        element.SetAnchoredPosition(startPosition->AnchoredPosition());
        // Read after the jump, so this is the start's y: with 100 and a yOffset of -50, elements
        // 0, 1 and 2 slide to 50, 0 and -50.
        const float y = element.AnchoredPosition().y;
        engine::Tween tween =
            engine::TweenAnchoredPositionY(element, y + yOffset * static_cast<float>(i + 1),
                                           animationInfo.duration)
                .SetEase(animationInfo.curve);
        if (i != 0) {
            tween.SetDelay(animationDelay);
        }
        sequence.Append(tween);
        lastAnimatedObjects->push_back(animationObjects[i]);
    }
    sequence.OnComplete([onComplete = std::move(onComplete)] {
        // The default callback is empty, and calling an empty std::function throws.
        if (onComplete) {
            onComplete();
        }
    });
    sequence.SetId(this);
}

void DropDownAnimation::HideAnimation() {
    engine::Tweens::Kill(this);
    if (!lastAnimatedObjects) {
        return;
    }
    engine::Sequence sequence = engine::Tweens::NewSequence();
    const float startY = startPosition->AnchoredPosition().y;
    // Testing before decrementing keeps the unsigned index from wrapping: three elements give 2,
    // 1, 0, and an empty list gives no pass.
    for (size_t i = lastAnimatedObjects->size(); i-- > 0;) {
        engine::Tween tween = engine::TweenAnchoredPositionY(*(*lastAnimatedObjects)[i], startY,
                                                             animationInfo.duration)
                                  .SetEase(animationInfo.curve);
        if (i != 0) {
            tween.SetDelay(animationDelay);
        }
        sequence.Append(tween);
    }
    sequence.SetId(this);
}

void DropDownAnimation::OnDestroy() {
    engine::Tweens::Kill(this);
}

void DropDownAnimation::Visit(engine::FieldVisitor& v) {
    v.Field("startPosition", startPosition);
    v.Field("animationInfo", animationInfo);
    v.Field("yOffset", yOffset);
    v.Field("animationDelay", animationDelay);
}

}  // namespace game
