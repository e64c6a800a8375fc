/*
 * Samples a rigidbody's position every frame while switched on and, when the direction of movement
 * changes, starts a short tween that turns the body that way. StartUpdateAngle takes the first
 * reference position and each sample becomes the reference for the next. The tween's id is this
 * component, so a new turn replaces the one still running, and OnDestroy ends the last.
 */
#include "game/presentation/camera/UpdateAngleByPosition.h"

#include <cmath>

#include "engine/tween/Tweens.h"

namespace game {

void UpdateAngleByPosition::StartUpdateAngle() {
    if (isUpdateAvailable || !mainRigidbody) {
        return;
    }
    // A fresh reference, so that movement made while sampling was off does not count as a step.
    previousPosition = mainRigidbody->Position();
    isUpdateAvailable = true;
}

void UpdateAngleByPosition::StopUpdateAngle() {
    // Ends the sampling only; a turn already started runs to its end.
    isUpdateAvailable = false;
}

void UpdateAngleByPosition::Update() {
    if (isUpdateAvailable) {
        AfterFixedUpdate();
    }
}

void UpdateAngleByPosition::AfterFixedUpdate() {
    if (!mainRigidbody) {
        return;
    }
    const engine::Vector3 position = mainRigidbody->Position();
    const engine::Vector3 d = position - previousPosition;
    // With x as the first argument the angle is measured from +z: a step of (1, 0, 1) gives pi /
    // 4, or 45 degrees.
    const float angle = std::atan2(d.x, d.z);
    // A body at rest gives atan2(0, 0) = 0, which reads as heading +z; the length test keeps it
    // from turning there.
    if (!engine::Math::Approximately(angle, previousAngle) && glm::length(d) > 0.0f) {
        engine::Tweens::Kill(this);
        const engine::Vector3 current = engine::Math::ToEuler(mainRigidbody->Rotation());
        const engine::Quaternion from = mainRigidbody->Rotation();
        // Only the y angle is replaced; x and z keep the body's present tilt.
        const engine::Quaternion to = engine::Math::Euler(
            engine::Vector3(current.x, angle * engine::Math::RAD_TO_DEG, current.z));
        engine::Handle<engine::Rigidbody> body = mainRigidbody;
        // Shortest way: slerp takes the short arc.
        engine::Tweens::To<float>([] { return 0.0f; },
                                  [body, from, to](float t) {
                                      if (body) {
                                          body->MoveRotation(glm::slerp(from, to, t));
                                      }
                                  },
                                  1.0f, rotateDuration)
            .SetId(this);
        // Holds the target heading in radians, not the rotation reached so far, so a steady course
        // starts one tween and lets it finish.
        previousAngle = angle;
    }
    previousPosition = position;
}

void UpdateAngleByPosition::OnDestroy() {
    engine::Tweens::Kill(this);
}

}  // namespace game
