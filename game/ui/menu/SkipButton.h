#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/common/AnimationInfo.h"
#include "game/ui/buttons/ButtonClick.h"

namespace game {

// A tab that slides in from the screen edge and announces its clicks. Its authored place is
// the hidden one; xOffset carries it into view.
class SkipButton : public engine::Component {
    PW_COMPONENT(SkipButton)
  public:
    static inline engine::Event<> OnPress;

    void Show();
    void Hide(bool isImmediately);
    bool IsHided() const { return isHided; }

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::Button> button;
    engine::Handle<engine::RectTransform> rectTransform;
    // Duration and ease of both slides.
    AnimationInfo showAnimationInfo;
    float xOffset = 0.0f;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void CaptureBeginX();
    void SlideTo(float x);

    bool isHided = false;
    std::optional<float> beginXPosition;
    ButtonClick click;
};

}  // namespace game
