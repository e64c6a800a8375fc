/*
 * While switched on, turns the owner's horizontal step since the last sample into the animator's
 * speed. StartUpdateSpeed takes the first reference position, and each sample leaves its own
 * position as the next one.
 */
#include "game/presentation/camera/UpdateAnimatorSpeedByPosition.h"

#include "engine/core/SceneObject.h"

namespace game {

void UpdateAnimatorSpeedByPosition::StartUpdateSpeed() {
    if (isUpdateAvailable) {
        return;
    }
    previousPosition = Owner().Position();
    isUpdateAvailable = true;
}

void UpdateAnimatorSpeedByPosition::StopUpdateSpeed() {
    isUpdateAvailable = false;
}

void UpdateAnimatorSpeedByPosition::Update() {
    if (isUpdateAvailable) {
        AfterFixedUpdate();
    }
}

void UpdateAnimatorSpeedByPosition::AfterFixedUpdate() {
    const engine::Vector3 position = Owner().Position();
    engine::Vector3 d = position - previousPosition;
    // Height is dropped so that rising or falling adds nothing to the speed.
    d.y = 0.0f;
    const float distance = glm::length(d);
    if (distance > 0.0f && animator) {
        // A step of 3 in x and 4 in z is a distance of 5; with a coefficient of 0.1 the speed
        // becomes 0.5.
        animator->speed = distance * speedCoefficient;
    }
    previousPosition = position;
}

}  // namespace game
