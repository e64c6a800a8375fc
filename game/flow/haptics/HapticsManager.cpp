/*
 * Gates haptic requests by the stored setting, then by a static timer that Update advances and a
 * played haptic sets back to zero.
 */
#include "game/flow/haptics/HapticsManager.h"

#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/settings/StoredSettings.h"

namespace game {

bool HapticsManager::IsHapticEnable() {
    return engine::StoredSettings::Current().GetInt(IS_HAPTIC_ENABLED, 1) == 1;
}

void HapticsManager::SetIsHapticEnable(bool value) {
    engine::StoredSettings::Current().SetInt(IS_HAPTIC_ENABLED, value ? 1 : 0);
}

void HapticsManager::Haptic(HapticPatternType hapticTypes) {
    if (!IsHapticEnable()) {
        return;
    }
    // A dropped request leaves the timer running: with a minimum of 0.1, a request after 0.06
    // seconds is dropped and one after 0.12 plays.
    if (currentDelay >= Instance().minDelayBetweenTaptic) {
        engine::HapticsSystem::Current().Device().Play(hapticTypes);
        currentDelay = 0.0f;
    }
}

void HapticsManager::Awake() {
    engine::HapticsSystem::Current().Device().Initialize();
    // The first request plays at once.
    currentDelay = minDelayBetweenTaptic;
}

void HapticsManager::Update() {
    currentDelay += engine::Time::DeltaTime();
}

}  // namespace game
