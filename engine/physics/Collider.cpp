/*
 * Keeps one process-wide list of the enabled colliders and wraps each shape's own ray test.
 * Enabling adds a collider, disabling or destroying removes it, and the registered flag keeps it
 * from being listed twice. Raycast screens the input, then hands CastRay a rebuilt ray and adds
 * the collider to the result.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Boards hold a few dozen colliders: a list in enable order is all the queries need.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

}  // namespace

Handle<SceneObject> RaycastHit::GameObject() const {
    const Collider* c = collider.Get();
    return c ? c->GameObject() : nullptr;
}

Collider::~Collider() {
    // The list holds raw pointers, so an entry that outlived its collider would dangle.
    Unregister();
}

const std::vector<Collider*>& Collider::Enabled() {
    return Registry();
}

void Collider::OnEnable() {
    if (!registered) {
        Registry().push_back(this);
        registered = true;
    }
}

void Collider::OnDisable() {
    Unregister();
}

void Collider::Unregister() {
    if (registered) {
        auto& list = Registry();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        registered = false;
    }
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(maxDistance >= 0.0f) || glm::dot(ray.direction, ray.direction) == 0.0f) {
        return false;
    }
    const Ray unit(ray.origin, ray.direction);
    RaycastHit found;
    if (!CastRay(unit, maxDistance, found)) {
        return false;
    }
    found.collider = Handle<Collider>(this);
    // Assigned only on success: a miss leaves the caller's hit untouched.
    hit = found;
    return true;
}

Handle<Rigidbody> Collider::AttachedRigidbody() const {
    return Owner().GetComponentInParent<Rigidbody>();
}

}  // namespace engine
