/*
 * Describes a plane by a unit normal and an offset, so that one dot product gives a signed
 * distance.
 */
#include "engine/graphics/Plane.h"

#include <cmath>

namespace engine {

Plane::Plane(const Vector3& n, const Vector3& point)
    : normal(Math::Normalized(n)), distance(-glm::dot(normal, point)) {}

// d is kept as given and counts along the unit normal: n (0, 2, 0) with d -4 is the plane y = 4.
Plane::Plane(const Vector3& n, float d) : normal(Math::Normalized(n)), distance(d) {}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return glm::dot(normal, point) + distance;
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    const float toPlane = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto y = 0: -5 / -1 gives 5.
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace engine
