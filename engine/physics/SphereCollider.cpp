/*
 * Answers ray and overlap tests with a world-space sphere. WorldCenter and WorldRadius work it out
 * from the owner on each call, so a moved or rescaled object needs no update step.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void SphereCollider::Visit(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("radius", radius);
}

Vector3 SphereCollider::WorldCenter() const {
    return Owner().TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    const Vector3 scale = glm::abs(Owner().LossyScale());
    // The absolute values keep the result from going negative under mirroring: radius 0.5 with
    // scale (1, -3, 2) gives 1.5.
    return std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

bool SphereCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Vector3 c = WorldCenter();
    const float r = WorldRadius();
    const Vector3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    const float outside = glm::dot(oc, oc) - r * r;
    if (outside < 0.0f) {
        return false;  // the ray starts inside
    }
    // Solves t * t + 2 * b * t + outside = 0, which holds only for a unit direction. Head-on from
    // 5 away at radius 1, b = -5 and outside = 24, so the discriminant is 1 and t = 4.
    const float discriminant = b * b - outside;
    if (b > 0.0f || discriminant < 0.0f) {
        return false;
    }
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // A sphere of radius zero has no surface direction, and dividing by r would fail.
    hit.normal = r > 0.0f ? (hit.point - c) / r : -ray.direction;
    hit.triangleIndex = -1;
    return true;
}

bool SphereCollider::OverlapsSphere(const Vector3& point, float otherRadius) const {
    const Vector3 d = point - WorldCenter();
    const float reach = WorldRadius() + otherRadius;
    return glm::dot(d, d) <= reach * reach;
}

Bounds SphereCollider::WorldBounds() const {
    return {WorldCenter(), Vector3(WorldRadius())};
}

}  // namespace engine
