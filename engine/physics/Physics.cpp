/*
 * Answers scene-wide queries by walking the enabled colliders in order, filtering by layer and
 * leaving the shape test to each collider. The other Raycast overloads end up in the first one,
 * and CheckSphere is OverlapSphere stopped at the first touch.
 */
#include "engine/physics/Physics.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

bool InMask(const Collider& collider, int layerMask) {
    return LayerMask::Contains(layerMask, collider.Owner().Layer());
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    RaycastHit best;
    // Shrinks to the nearest hit so far, so farther colliders fail their own range check. With
    // hits at 8 and then 5, a third collider at 6 reports a miss.
    float limit = maxDistance;
    // Casting runs no game code, so the list cannot change under us.
    for (Collider* collider : Collider::Enabled()) {
        if (!InMask(*collider, layerMask)) {
            continue;
        }
        RaycastHit candidate;
        // The strict comparison lets the collider enabled first keep a tie, while !found admits a
        // first hit exactly at maxDistance.
        if (collider->Raycast(ray, candidate, limit) && (!found || candidate.distance < limit)) {
            best = candidate;
            limit = candidate.distance;
            found = true;
        }
    }
    if (found) {
        hit = best;
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& center, float radius,
                                                     int layerMask) {
    std::vector<Handle<Collider>> found;
    // Refuses negative and NaN radii before any shape test. The mesh test squares the radius, so
    // -1 would otherwise act like 1.
    if (!(radius >= 0.0f)) {
        return found;
    }
    for (Collider* collider : Collider::Enabled()) {
        if (InMask(*collider, layerMask) && collider->OverlapsSphere(center, radius)) {
            found.push_back(Handle<Collider>(collider));
        }
    }
    return found;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask) {
    if (!(radius >= 0.0f)) {
        return false;
    }
    for (Collider* collider : Collider::Enabled()) {
        if (InMask(*collider, layerMask) && collider->OverlapsSphere(center, radius)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
