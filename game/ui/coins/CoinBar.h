#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Identity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/common/AnimationInfo.h"

namespace game {

// The coin total of the heads-up display. It slides in from its authored (hidden) place by
// xOffset, follows the progress store's coin count and bounces when a coin lands on it.
class CoinBar : public engine::Component {
    PW_COMPONENT(CoinBar)
  public:
    engine::Handle<engine::UiText> coinText;
    // The flights land on its world position.
    engine::Handle<engine::UiImage> coinImage;
    float endScale = 1.2f;
    AnimationInfo bounceAnimationInfo;
    AnimationInfo bounceHideAnimationInfo;
    // Duration and ease of both slides (delay unused).
    AnimationInfo showAnimationInfo;
    engine::Handle<engine::RectTransform> rectTransform;
    // Shown = hidden - xOffset.
    float xOffset = 0.0f;

    void Show();
    // Always slides; the flag is there for the callers' symmetry with the other bars.
    void Hide(bool isImmediately);
    void CoinCollected();
    engine::Vector3 CoinPosition() const;

    void ProgressManagerOnCoinsCountChanged(int count);

    float BeginXPosition() const { return beginXPosition; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void SlideTo(float x);

    float beginXPosition = 0.0f;
    engine::Identity coinCollectedId;
    engine::Subscription<int> coinsCountChanged;
};

}  // namespace game
