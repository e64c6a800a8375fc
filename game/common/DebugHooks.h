#pragma once

#include "engine/core/Event.h"

namespace game {

// Debug-window events that lower floors listen to (the background is drawn below the
// windows), kept here so they need not see the windows.
struct DebugHooks {
    // When the debug window's default-background switch is turned on.
    static inline engine::Event<> OnNeedSetDefaultBackground;
};

}  // namespace game
