/*
 * Plays the end of a solved puzzle in two routines joined by a callback. The first waits until no
 * part is travelling, then slides the parts from their spread slots to their assembled positions.
 * When the part of column 0, row 0 arrives, the swap shows the whole object in place of the parts
 * and starts the second routine, which raises, tilts and spins that object until it is destroyed.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"
#include "game/common/ObjectTweens.h"

namespace game {

engine::Routine Level::StartFinishAnimation() {
    // MoveToNewIndex adds a part to this list and StopMoving removes it, so an empty list means
    // that no settling tween is left to compete with the assembly.
    while (!movedObjectParts.empty()) {
        co_await engine::WaitFrame{};
    }
    const engine::Handle<Level> self(this);
    for (size_t i = 0; i < currentObjectParts.size(); ++i) {
        const ObjectPartColumn& column = currentObjectParts[i];
        for (int j = 0; j < column.Count(); ++j) {
            auto tween = TweenPosition(column[j]->Owner(),
                                       defaultPartsPositions.at(i).at(static_cast<size_t>(j)),
                                       endPartAnimationInfo.duration);
            endPartAnimationInfo.Setup(tween, endPartAnimationId.Id());
            // All these tweens share one duration, so one completion stands for the whole board
            // and the swap runs once.
            if (i == 0 && j == 0) {
                tween.OnComplete([self] {
                    if (Level* level = self.Get()) {
                        level->AssembledSwap();
                    }
                });
            }
        }
    }
}

void Level::AssembledSwap() {
    currentChunk->FullObject()->SetActive(true);
    engine::Destroy(currentChunk->ObjectParentTransform());
    StartRoutine(RotateAnimation());
    if (OnFinishAnimation.HasSubscribers()) {
        OnFinishAnimation.Raise();
    }
}

engine::Routine Level::RotateAnimation() {
    co_await engine::WaitSeconds{SMALL_DELAY_BEFORE_ROTATION_ANIMATION};

    const engine::Handle<engine::SceneObject> full = currentChunk->FullObject();
    const ChunkInfo info = currentChunk->GetChunkInfo();

    auto rise = TweenPositionY(*full, full->Position().y + info.yOffset,
                               info.winYOffsetAnimationInfo.duration);
    info.winYOffsetAnimationInfo.Setup(rise, winTransformObjectId.Id());

    // The tilt drives x and z only; the y angle belongs to the spin.
    auto tilt = engine::Tweens::To(
                    [full] { return full ? full->EulerAngles() : engine::Vector3(0.0f); },
                    [full](const engine::Vector3& angles) {
                        if (full) {
                            const engine::Vector3 e = full->EulerAngles();
                            full->SetRotation(engine::Math::Euler({angles.x, e.y, angles.z}));
                        }
                    },
                    info.winRotation, info.winRotationAnimationInfo.duration)
                    .SetTarget(full.Get())
                    .SetLink(full->LifeToken());
    info.winRotationAnimationInfo.Setup(tilt, winTransformObjectId.Id());

    float time = 0.0f;
    const float fastDuration = fastRotateAnimationInfo.duration;
    while (full) {
        const float dt = engine::Time::DeltaTime();
        const engine::Vector3 e = full->EulerAngles();
        float speed = rotateSpeed;
        // Time advances before the curve is read: with a duration of 1 and steps of 0.4 the
        // samples are 0.4, 0.8 and, clamped, 1, and then rotateSpeed takes over. A zero duration
        // skips the branch and with it the division.
        if (time < fastDuration) {
            time += dt;
            speed =
                fastRotateAnimationInfo.curve.Evaluate(engine::Math::Clamp01(time / fastDuration)) *
                fastRotateSpeed;
        }
        full->SetEulerAngles(engine::Vector3(e.x, e.y + speed * dt, e.z));
        co_await engine::WaitFrame{};
    }
}

}  // namespace game
