#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/common/BaseAnimation.h"

namespace game {

// Slides the UI rectangle of its own object between its authored anchored position (shown)
// and that position plus `offset` (hidden).
class LocalMoveAnimation : public BaseAnimation {
    PW_COMPONENT(LocalMoveAnimation)
  public:
    // Move to the hidden position at creation.
    bool setInBegin = false;
    // Hidden position minus shown position.
    engine::Vector2 offset{0.0f, 0.0f};

    void Show() override;
    void Hide(bool isImmediately) override;

    engine::Vector3 BeginPosition() const { return beginPosition; }
    engine::Vector3 EndPosition() const { return endPosition; }
    void SetEndPosition(const engine::Vector3& value) { endPosition = value; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;

  private:
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Vector3 beginPosition{0.0f};
    engine::Vector3 endPosition{0.0f};
};

}  // namespace game
