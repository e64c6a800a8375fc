#pragma once

#include "engine/core/Event.h"

namespace game {

// What a window is shown with. Shared by whoever asked for the window, the window itself and
// the window manager; handlers run in the order they were added.
class BaseWindowInfo {
  public:
    virtual ~BaseWindowInfo() = default;

    // Once, when the window has finished hiding.
    engine::Event<> onHided;
    // When the window begins to hide (its hide animations start).
    engine::Event<> onHideBegan;
    // Once, when the window has finished showing.
    engine::Event<> onShowed;
};

// The end of a level: the coins it awarded.
class EndLevelInfo : public BaseWindowInfo {
  public:
    int coinsCount = 0;
};

// A lost level that may be revived: the share done, 0 to 1.
class ReviveWindowInfo : public BaseWindowInfo {
  public:
    float percent = 0.0f;
};

}  // namespace game
