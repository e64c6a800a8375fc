#pragma once

#include "engine/core/Math.h"

// Shape tests shared by the colliders.
namespace engine::geometry {

// Ray origin + t * direction against the box lo..hi (slabs). On a hit, enter and exit are
// the ray parameters where it enters and leaves (enter < 0: the origin is inside) and
// axis is the axis of the entered face (-1 when the origin is inside on every axis).
bool RayBox(const Vector3& origin, const Vector3& direction, const Vector3& lo, const Vector3& hi,
            float& enter, float& exit, int& axis);

// Ray against a triangle, either side. t is the ray parameter of the hit (may be negative).
bool RayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a,
                 const Vector3& b, const Vector3& c, float& t);

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c);

// Whether a sphere touches an axis-aligned box.
bool SphereTouchesBox(const Vector3& center, float radius, const Vector3& lo, const Vector3& hi);

}  // namespace engine::geometry
