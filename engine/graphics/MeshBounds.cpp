/*
 * Boxes a mesh's positions, keeps that local box until the mesh changes, and carries a local box
 * through a matrix without visiting its corners.
 */
#include "engine/graphics/MeshBounds.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4& matrix) {
    // Centre moves with the matrix; each axis of the extents adds |column| * extent.
    const Vector3 center = Vector3(matrix * Vector4(local.center, 1.0f));
    Vector3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column(matrix[axis]);
        // abs keeps negative columns from shrinking the box: extents (2, 1, 0) turned 90 degrees
        // about z become (1, 2, 0).
        extents += glm::abs(column) * local.extents[axis];
    }
    return {center, extents};
}

const Bounds& MeshBoundsCache::Get(const Mesh& source) {
    if (mesh == &source && !life.expired() && version == source.Version()) {
        return bounds;
    }
    mesh = &source;
    life = source.LifeToken();
    version = source.Version();
    // front() needs at least one position; an empty mesh caches default bounds instead.
    if (source.positions.empty()) {
        bounds = {};
        return bounds;
    }
    Vector3 lo = source.positions.front();
    Vector3 hi = lo;
    for (const Vector3& p : source.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
    return bounds;
}

}  // namespace engine
