#pragma once

#include "engine/core/Event.h"

namespace game {

// What the caller of a coin flight hears, shared by every coin of the flight. The int is the
// number of coins the flying coin carries.
class CoinAnimationCallbacks {
  public:
    // A coin starts its curved flight.
    engine::Event<int> onStartFly;
    // A coin has been created.
    engine::Event<int> onInitialized;
    // Once, a pause after the last coin has landed.
    engine::Event<> animationEnded;
    // A coin has landed.
    engine::Event<int> onEndFly;
};

}  // namespace game
