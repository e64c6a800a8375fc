#pragma once

#include "engine/core/Component.h"

namespace game {

// A screen transition (its animations are still to come).
class Transition : public engine::Component {
    PW_COMPONENT(Transition)
  public:
    void Play() {}
};

}  // namespace game
