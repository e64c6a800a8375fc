#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A polyline through an ordered list of points, drawn as a ribbon of `width` world units
// that faces the camera. Its colour is `color` times the material's "_Color" when it has a
// material, so fading the material's alpha fades the line.
//
// The material is shared (lines made from one template point at the same asset) until
// GetMaterial() gives this line its own copy, as with MeshRenderer.
class LineRenderer : public Component {
    PW_COMPONENT(LineRenderer)
  public:
    // Editor-set.
    std::vector<Vector3> points;
    float width = 0.1f;
    Color color = Color::White();
    std::shared_ptr<Material> material;
    // Points are world positions; otherwise they are local to the line's object.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    void Visit(FieldVisitor& v) override;

    int PositionCount() const { return static_cast<int>(points.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Throw std::out_of_range for an index outside the list.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& GetPositions() const { return points; }
    void SetPositions(std::vector<Vector3> positions) { points = std::move(positions); }

    // The material made this line's own (a copy, once); nullptr without a material.
    std::shared_ptr<Material> GetMaterial();
    const std::shared_ptr<Material>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> value);

    // color x the material's "_Color".
    Color DrawColor() const;
    // The points in world space, the first repeated at the end when looping. Replaces out.
    void WorldPoints(std::vector<Vector3>& out) const;

  private:
    bool ownsMaterial = false;
};

}  // namespace engine
