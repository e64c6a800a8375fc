#pragma once

#include "engine/core/Component.h"
#include "game/common/AnimationInfo.h"

namespace game {

// An endless pulse of its object's uniform scale: wait `delay`, grow to endScale, shrink to
// beginScale, and again.
class LoopScaleButtonAnimation : public engine::Component {
    PW_COMPONENT(LoopScaleButtonAnimation)
  public:
    bool beginOnStart = true;
    float beginScale = 1.0f;
    float endScale = 1.2f;
    // Only duration and curve are used.
    AnimationInfo animationInfo;
    float delay = 0.3f;

    void StartAnimation();
    // Kills the loop; the scale stays where it is.
    void StopAnimation();

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
