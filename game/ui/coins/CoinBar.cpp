/*
 * Keeps the coin counter's text in step with ProgressManager and animates the bar with tweens
 * under two ids, the component itself for slides and coinCollectedId for the bounce. A new slide
 * or bounce therefore replaces just the running one of its own kind, and both kinds can run
 * together. Both slide targets derive from the x captured in Awake.
 */
#include "game/ui/coins/CoinBar.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/common/ObjectTweens.h"
#include "game/levels/ProgressManager.h"

namespace game {

void CoinBar::Awake() {
    coinsCountChanged =
        engine::Subscription<int>(ProgressManager::OnCoinsCountChanged,
                                  [this](int count) { ProgressManagerOnCoinsCountChanged(count); });
    if (coinText) {
        coinText->text = std::to_string(ProgressManager::Instance().CoinsCount());
    }
    if (rectTransform) {
        beginXPosition = rectTransform->AnchoredPosition().x;
    }
}

void CoinBar::ProgressManagerOnCoinsCountChanged(int count) {
    if (coinText) {
        coinText->text = std::to_string(count);
    }
}

void CoinBar::SlideTo(float x) {
    // Two live slides would both write the same x, so the earlier one ends first.
    engine::Tweens::Kill(this);
    engine::TweenAnchoredPositionX(*rectTransform, x, showAnimationInfo.duration)
        .SetEase(showAnimationInfo.curve)
        .SetId(this);
}

void CoinBar::Show() {
    Owner().SetActive(true);
    // With a captured x of 100 and an xOffset of 150 the bar goes to -50, however often this is
    // called.
    SlideTo(beginXPosition - xOffset);
}

void CoinBar::Hide(bool /*isImmediately*/) {
    SlideTo(beginXPosition);
}

void CoinBar::CoinCollected() {
    // Coins can land faster than a bounce lasts; without this the old and new tweens would fight
    // over the scale.
    engine::Tweens::Kill(coinCollectedId.Id());
    TweenLocalScale(Owner(), engine::Vector3(endScale), bounceAnimationInfo.duration)
        .SetEase(bounceAnimationInfo.curve)
        .SetId(coinCollectedId.Id())
        .OnComplete([this] {
            // The shrink reuses the id so that the next coin or OnDestroy can stop it too.
            TweenLocalScale(Owner(), engine::Vector3(1.0f), bounceHideAnimationInfo.duration)
                .SetEase(bounceHideAnimationInfo.curve)
                .SetId(coinCollectedId.Id());
        });
}

engine::Vector3 CoinBar::CoinPosition() const {
    engine::RectTransform& rect = *coinImage->GetRectTransform();
    // The layout has to be current before the world position is read, or the coins would aim at an
    // outdated place.
    rect.UpdateLayoutChain();
    return rect.Owner().Position();
}

void CoinBar::OnDestroy() {
    coinsCountChanged.Reset();
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(coinCollectedId.Id());
}

void CoinBar::Visit(engine::FieldVisitor& v) {
    v.Field("coinText", coinText);
    v.Field("coinImage", coinImage);
    v.Field("endScale", endScale);
    v.Field("bounceAnimationInfo", bounceAnimationInfo);
    v.Field("bounceHideAnimationInfo", bounceHideAnimationInfo);
    v.Field("showAnimationInfo", showAnimationInfo);
    v.Field("rectTransform", rectTransform);
    v.Field("xOffset", xOffset);
}

}  // namespace game
