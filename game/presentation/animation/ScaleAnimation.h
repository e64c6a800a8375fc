#pragma once

#include "engine/core/Handle.h"
#include "game/common/BaseAnimation.h"

namespace game {

class LoopScaleButtonAnimation;

// Tweens the uniform scale of its own object between beginScale (hidden) and endScale
// (shown). A pulse loop on the same object runs only while shown.
class ScaleAnimation : public BaseAnimation {
    PW_COMPONENT(ScaleAnimation)
  public:
    // Set the scale to beginScale at the start of Show.
    bool setInBegin = false;
    float beginScale = 0.0f;
    float endScale = 1.0f;

    void Show() override;
    void Hide(bool isImmediately) override;

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;

  private:
    engine::Handle<LoopScaleButtonAnimation> loopScaleButtonAnimation;
};

}  // namespace game
