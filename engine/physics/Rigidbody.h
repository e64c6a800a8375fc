#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A physics body. Nothing is simulated: moving the body moves its object at once, and
// the body's colliders (on its object and below) move with it.
class Rigidbody : public Component {
    PW_COMPONENT(Rigidbody)
  public:
    bool isKinematic = false;

    void Visit(FieldVisitor& v) override { v.Field("isKinematic", isKinematic); }

    // World placement of the body's object.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // Moves the body to a world placement (at once; there is no interpolation).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
};

}  // namespace engine
