#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Ray.h"

namespace engine {

// The points p with dot(normal, p) + distance = 0; normal is unit length.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // Through point, facing normal (made unit length).
    Plane(const Vector3& normal, const Vector3& point);
    Plane(const Vector3& normal, float distance);

    // Signed: positive on the side the normal faces.
    float GetDistanceToPoint(const Vector3& point) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }

    // True when the ray meets the plane in front of its origin; enter is then the distance
    // along the ray. A ray parallel to the plane gives false with enter 0; a plane behind
    // the ray gives false with enter the (negative) distance behind the origin.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
