#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"

namespace content::builder {

// The windows at a level's end: win, lose, bonus, the revive offer and the rate prompt, at
// Windows/<WindowType>, laid out like the other windows on the 1080 x 1920 reference screen.
std::vector<std::shared_ptr<engine::Prefab>> MakeEndWindows();

}  // namespace content::builder
