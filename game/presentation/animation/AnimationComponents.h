/*
 * Declares the call that registers the animation components with a registry.
 */
#pragma once

#include "engine/assets/ComponentRegistry.h"

namespace game {

void RegisterAnimationComponents(engine::ComponentRegistry& registry);

}  // namespace game
