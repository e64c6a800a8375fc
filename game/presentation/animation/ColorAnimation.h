#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/common/BaseAnimation.h"

namespace game {

// Tweens the colour of the UI graphic on its own object between its authored colour and
// `color`: with isEndColor `color` is the shown colour, otherwise the hidden one (and the
// graphic takes it at creation).
class ColorAnimation : public BaseAnimation {
    PW_COMPONENT(ColorAnimation)
  public:
    engine::Color color = engine::Color::White();
    bool isEndColor = false;

    void Show() override;
    void Hide(bool isImmediately) override;

    void Visit(engine::FieldVisitor& v) override;

    engine::Color StartColor() const { return startColor; }
    engine::Color EndColor() const { return endColor; }

  protected:
    void Awake() override;

  private:
    engine::Handle<engine::Graphic> graphic;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
};

}  // namespace game
