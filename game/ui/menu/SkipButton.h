#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// A tab that slides in from the screen edge (the slide is still to come).
class SkipButton : public engine::Component {
    PW_COMPONENT(SkipButton)
  public:
    static inline engine::Event<> OnPress;

    void Show() {}
    void Hide(bool /*isImmediately*/) {}
};

}  // namespace game
