#pragma once

namespace engine {

// The kinds of haptic pattern, numbered as phone haptics packages number them.
enum class HapticKind {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

// A pattern as a game-controller rumble: the strengths of the low- and high-frequency motors
// (0..1) and how long they run. None is no rumble at all.
struct Rumble {
    float low = 0.0f;
    float high = 0.0f;
    int milliseconds = 0;
};

Rumble RumbleOf(HapticKind kind);

}  // namespace engine
