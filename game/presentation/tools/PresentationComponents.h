#pragma once

#include "engine/assets/ComponentRegistry.h"

namespace game {

// The 3D text, line drawer, path finding and screenshot components, and the drivers of
// their demo scenes.
void RegisterPresentationToolComponents(engine::ComponentRegistry& registry);

}  // namespace game
