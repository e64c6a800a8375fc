#pragma once

#include <memory>

#include "engine/assets/Prefab.h"
#include "game/board/ObjectPartSettings.h"

namespace content::builder {

// The level asset the level manager instantiates for every level: a root with the Level
// component, tuned.
std::shared_ptr<engine::Prefab> MakeLevelPrefab(const std::shared_ptr<engine::Prefab>& winEffect);
// The lock animation's settings asset.
std::shared_ptr<game::ObjectPartSettings> MakeObjectPartSettings();

}  // namespace content::builder
