/*
 * Maps each haptic kind to fixed motor strengths and a duration in milliseconds; None, or a value
 * outside the enum, ends in the all-zero rumble, which callers recognise by its zero duration.
 */
#include "engine/haptics/HapticKind.h"

namespace engine {

Rumble RumbleOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0.0f, 0.25f, 20};
        case HapticKind::Success:
            return {0.35f, 0.6f, 120};
        case HapticKind::Warning:
            return {0.5f, 0.4f, 160};
        case HapticKind::Failure:
            return {0.8f, 0.3f, 250};
        case HapticKind::LightImpact:
            return {0.15f, 0.35f, 30};
        case HapticKind::MediumImpact:
            return {0.4f, 0.55f, 45};
        case HapticKind::HeavyImpact:
            return {0.8f, 0.8f, 60};
        case HapticKind::None:
            break;
    }
    return {};
}

}  // namespace engine
