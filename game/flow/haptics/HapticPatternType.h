#pragma once

namespace game {

// The kind of haptic pattern, as the haptics package numbers it.
enum class HapticPatternType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

}  // namespace game
