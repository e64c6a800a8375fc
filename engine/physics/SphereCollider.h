#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere in the object's own space. Its world radius is the radius times the largest
// component of the object's lossy scale.
class SphereCollider : public Collider {
    PW_COMPONENT(SphereCollider)
  public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    void Visit(FieldVisitor& v) override;

    Vector3 WorldCenter() const;
    float WorldRadius() const;

    bool OverlapsSphere(const Vector3& point, float otherRadius) const override;
    Bounds WorldBounds() const override;

  protected:
    bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
