#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's own space (centre and full size), turned and scaled with the
// object (its rotation and lossy scale).
class BoxCollider : public Collider {
    PW_COMPONENT(BoxCollider)
  public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    void Visit(FieldVisitor& v) override;

    bool OverlapsSphere(const Vector3& point, float radius) const override;
    Bounds WorldBounds() const override;

  protected:
    bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

  private:
    struct OrientedBox {
        Vector3 center;
        Quaternion rotation;
        Vector3 halfSize;
    };
    OrientedBox WorldBox() const;
};

}  // namespace engine
