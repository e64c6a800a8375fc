#pragma once

#include "engine/core/Component.h"

namespace game {

// The level progress bar of the heads-up display (markers and fill are still to come).
class ProgressBar : public engine::Component {
    PW_COMPONENT(ProgressBar)
  public:
    void Show() {}
    void Hide(bool /*isImmediately*/) {}
};

}  // namespace game
