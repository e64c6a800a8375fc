#pragma once

#include "engine/assets/ComponentRegistry.h"

namespace game {

// The heads-up display: progress bar, game and menu windows, skip button, transition, debug
// windows and small buttons.
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace game
