/*
 * Passes every read and move straight to the owning object and stores no placement itself, so the
 * two cannot drift apart. The Move and Set methods do the same, and isKinematic affects none of
 * them.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"

namespace engine {

Vector3 Rigidbody::Position() const {
    return Owner().Position();
}

void Rigidbody::SetPosition(const Vector3& position) {
    Owner().SetPosition(position);
}

Quaternion Rigidbody::Rotation() const {
    return Owner().Rotation();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    Owner().SetRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position) {
    Owner().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    Owner().SetRotation(rotation);
}

}  // namespace engine
