#pragma once

#include "engine/assets/ComponentRegistry.h"

namespace game {

// Registers every game component and settings asset type, so that content files can name
// them.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
