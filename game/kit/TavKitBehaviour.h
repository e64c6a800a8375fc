#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The kit's component on "[TavKit]", the object that survives scene changes; its routines
// are the kit's timed start-up.
class TavKitBehaviour : public engine::Component {
    PW_COMPONENT(TavKitBehaviour)
  public:
    // Polls every 0.1 s and moves the kit through its start-up stages.
    engine::Routine StartUpRoutine();
};

}  // namespace game
