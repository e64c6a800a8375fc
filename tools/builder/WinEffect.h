#pragma once

#include <memory>

#include "engine/assets/Prefab.h"

namespace content::builder {

// The confetti burst a win plays: a root with the EffectHandler and three emitters, standing
// above the board (effects without a parent are made at the scene root).
std::shared_ptr<engine::Prefab> MakeWinEffect();

}  // namespace content::builder
