/*
 * Computes a mesh's bounding box from its vertex positions.
 */
#include "engine/assets/Mesh.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin from stretching the box.
    Vector3 lo = positions.front();
    Vector3 hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
