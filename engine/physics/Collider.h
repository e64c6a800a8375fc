#pragma once

#include <limits>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/graphics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;

// A shape that ray casts and overlap tests find, on its object's layer. Colliders take
// part in the physics queries while they are enabled on an active object in a scene.
class Collider : public Component {
  public:
    ~Collider() override;

    // This collider alone, whatever its layer: true when the ray enters it within
    // maxDistance. A ray that starts inside a box or sphere does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity());
    // True when the sphere touches the collider (for mesh colliders: its surface).
    virtual bool OverlapsSphere(const Vector3& center, float radius) const = 0;
    // The world-space box around the collider.
    virtual Bounds WorldBounds() const = 0;

    // The Rigidbody on this object or its nearest parent that has one.
    Handle<Rigidbody> AttachedRigidbody() const;

    // The colliders taking part in queries now, in the order they were enabled.
    static const std::vector<Collider*>& Enabled();

  protected:
    Collider() = default;

    // Fills point, normal, distance (and triangleIndex); the direction is unit length and
    // maxDistance not negative.
    virtual bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() final;
    void OnDisable() final;

  private:
    void Unregister();

    bool registered = false;
};

}  // namespace engine
