#pragma once

#include "engine/assets/ComponentRegistry.h"

namespace game {

// The window manager, the end-level, revive and rate-us windows and the coins.
void RegisterWindowComponents(engine::ComponentRegistry& registry);

}  // namespace game
