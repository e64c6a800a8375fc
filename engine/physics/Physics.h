#pragma once

#include <limits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/graphics/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Queries over the enabled colliders on active objects in the loaded scenes. A collider
// counts when its object's layer is in the mask. No simulation runs.
class Physics {
  public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // The closest hit within maxDistance; true when there is one. Rays that start inside a
    // box or sphere do not hit it. A zero direction or a negative distance hits nothing.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);

    // Every collider the sphere touches, in the order they were enabled. A negative radius
    // touches nothing.
    static std::vector<Handle<Collider>> OverlapSphere(
        const Vector3& center, float radius, int layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);
    // Whether the sphere touches any collider.
    static bool CheckSphere(const Vector3& center, float radius,
                            int layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);
};

}  // namespace engine
