#pragma once

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/graphics/MeshBounds.h"
#include "engine/physics/Collider.h"

namespace engine {

// The triangles of a mesh, placed with the object (its full local-to-world matrix). Rays
// hit either face of a triangle. Without a mesh of its own, the collider takes the mesh
// of the object's MeshFilter when it awakes.
class MeshCollider : public Collider {
    PW_COMPONENT(MeshCollider)
  public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    void Visit(FieldVisitor& v) override { v.Field("mesh", mesh); }

    bool OverlapsSphere(const Vector3& point, float radius) const override;
    Bounds WorldBounds() const override;

  protected:
    void Awake() override;
    bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

  private:
    std::shared_ptr<Mesh> mesh;
    mutable MeshBoundsCache boundsCache;
};

}  // namespace engine
