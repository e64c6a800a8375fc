/*
 * Gives a decoration a random spin, start orientation and drift, then advances them by the elapsed
 * time. Initialize has to come first, because the speeds are zero until it draws them;
 * BackgroundController calls it once per copy and UpdateAnimation every frame after that.
 */
#include "game/presentation/background/BackgroundObject.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {
namespace {

// Each axis is drawn on its own, so the result can lie anywhere in the box between min and max,
// not just on the line joining them.
engine::Vector3 RandomBetween(const engine::Vector3& min, const engine::Vector3& max) {
    // Separate statements keep the draw order x, y, z.
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

}  // namespace

void BackgroundObject::Visit(engine::FieldVisitor& v) {
    v.Field("minRotateSpeed", minRotateSpeed);
    v.Field("maxRotateSpeed", maxRotateSpeed);
    v.Field("minMoveSpeed", minMoveSpeed);
    v.Field("maxMoveSpeed", maxMoveSpeed);
    v.Field("minStartEulerAngles", minStartEulerAngles);
    v.Field("maxStartEulerAngles", maxStartEulerAngles);
}

void BackgroundObject::Initialize() {
    rotateSpeed = RandomBetween(minRotateSpeed, maxRotateSpeed);
    eulerAngles = RandomBetween(minStartEulerAngles, maxStartEulerAngles);
    moveSpeed = RandomBetween(minMoveSpeed, maxMoveSpeed);
    // Applied now so that the start orientation is in place before the first UpdateAnimation.
    Owner().SetRotation(engine::Math::Euler(eulerAngles));
}

void BackgroundObject::UpdateAnimation(float deltaTime) {
    // The angles are kept here rather than read back, so a spin never snaps at 360.
    eulerAngles += rotateSpeed * deltaTime;
    engine::SceneObject& object = Owner();
    object.SetRotation(engine::Math::Euler(eulerAngles));
    // The drift is added to the world position, so its direction does not turn with the spin. A
    // moveSpeed.x of 2 over 0.5 seconds moves the object by 1.
    object.SetPosition(object.Position() + moveSpeed * deltaTime);
}

}  // namespace game
