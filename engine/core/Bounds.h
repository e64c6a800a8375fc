/*
 * Stores a box as centre and half size and works out its corners on demand. Growing it takes the
 * componentwise extremes of the corners and rebuilds the box through FromMinMax.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    // The default is a single point at the origin, which Encapsulate then keeps inside the box.
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        // Corners at 2 and 6 give centre 4 and extent 2.
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    void Encapsulate(const Vector3& point) {
        *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
    }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    bool Contains(const Vector3& point) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        // Points on a face count as inside.
        return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
               point.y <= hi.y && point.z <= hi.z;
    }
};

}  // namespace engine
