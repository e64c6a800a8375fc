#pragma once

#include "engine/haptics/HapticKind.h"

namespace game {

// The kind of haptic pattern, as the haptics package numbers it: the engine's kinds.
using HapticPatternType = engine::HapticKind;

}  // namespace game
