#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class SceneObject;

// Where a ray met a collider.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};   // unit length, facing the ray's origin
    float distance = 0.0f;  // along the ray, from its origin
    Handle<Collider> collider;
    int triangleIndex = -1;  // for mesh colliders: the triangle hit, counted over all sub-meshes

    // The object of the collider; empty when there is none.
    Handle<SceneObject> GameObject() const;
};

}  // namespace engine
