#pragma once

#include "engine/core/Component.h"
#include "game/common/AnimationInfo.h"

namespace game {

// Base of the UI animations a window plays when it shows and hides. Every tween a subclass
// starts carries the component as identifier, so it kills and completes only its own.
// The use flags gate the activation, the kill and the two times; the tweens always run.
class BaseAnimation : public engine::Component {
  public:
    bool useShow = true;
    AnimationInfo showUiAnimationInfo;
    bool useHide = true;
    // Hide with the show record instead of the hide record.
    bool useAsShow = false;
    AnimationInfo hideUiAnimationInfo;

    virtual void Show();
    virtual void Play();
    virtual void Hide(bool isImmediately);
    void Stop();

    // 0 when the component takes no part in showing (hiding); otherwise delay + duration.
    float ShowTime() const;
    float HideTime() const;
    const AnimationInfo& ShowUiAnimationInfo() const { return showUiAnimationInfo; }
    const AnimationInfo& HideUiAnimationInfo() const {
        return useAsShow ? showUiAnimationInfo : hideUiAnimationInfo;
    }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    BaseAnimation() = default;

    template <class T>
    T& SetInfo(T& tween, const AnimationInfo& info) {
        return info.Setup(tween, this);
    }
    // Jumps every own tween to its end at once.
    void CompleteOwnTweens();

    void OnDestroy() override;
};

}  // namespace game
