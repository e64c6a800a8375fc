/*
 * Answers ray, sphere and bounds queries for a box that follows its owner's position, rotation and
 * scale. Each query builds the oriented box anew through WorldBox, so nothing cached can go stale;
 * the ray and sphere tests then work in the box's own axes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Geometry.h"

namespace engine {

void BoxCollider::Visit(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
}

BoxCollider::OrientedBox BoxCollider::WorldBox() const {
    const SceneObject& owner = Owner();
    return {owner.TransformPoint(center), owner.Rotation(),
            glm::abs(size * owner.LossyScale()) * 0.5f};
}

bool BoxCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const OrientedBox box = WorldBox();
    // For a unit quaternion the conjugate is the inverse. Rotation keeps lengths, so the distance
    // found in box space also holds along the world ray.
    const Quaternion toBox = glm::conjugate(box.rotation);
    const Vector3 origin = toBox * (ray.origin - box.center);
    const Vector3 direction = toBox * ray.direction;
    float enter = 0.0f;
    float exit = 0.0f;
    int axis = -1;
    if (!geometry::RayBox(origin, direction, -box.halfSize, box.halfSize, enter, exit, axis) ||
        enter < 0.0f || axis < 0 || enter > maxDistance) {
        return false;
    }
    Vector3 normal(0.0f);
    // The normal faces against the ray: travelling towards +x, it enters through the -x face.
    normal[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = box.rotation * normal;
    hit.triangleIndex = -1;
    return true;
}

bool BoxCollider::OverlapsSphere(const Vector3& point, float radius) const {
    const OrientedBox box = WorldBox();
    const Vector3 local = glm::conjugate(box.rotation) * (point - box.center);
    return geometry::SphereTouchesBox(local, radius, -box.halfSize, box.halfSize);
}

Bounds BoxCollider::WorldBounds() const {
    const OrientedBox box = WorldBox();
    const glm::mat3 axes = glm::mat3_cast(box.rotation);
    Vector3 extents(0.0f);
    for (int i = 0; i < 3; ++i) {
        // Each box axis adds its absolute reach along the world axes. A box with half sizes of 1,
        // turned 45 degrees about y, reaches 0.707 + 0.707 = 1.414 along x.
        extents += glm::abs(axes[i]) * box.halfSize[i];
    }
    return {box.center, extents};
}

}  // namespace engine
