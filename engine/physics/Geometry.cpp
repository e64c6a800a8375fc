/*
 * Intersects rays with boxes and triangles, and finds how near a point or sphere comes to them,
 * with no state kept between calls. The ray tests return whether there is a hit and write its
 * details through references, which are meaningful only after a true result. Directions need not
 * be unit length: a ray parameter counts multiples of the direction given, so it equals a distance
 * only for a unit one.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::geometry {

bool RayBox(const Vector3& origin, const Vector3& direction, const Vector3& lo, const Vector3& hi,
            float& enter, float& exit, int& axis) {
    // Starts with the whole line and cuts it down to the part between the two planes of each axis.
    // Along x, origin -2 and direction 1 against -1..1 leave 1 to 3.
    enter = -std::numeric_limits<float>::infinity();
    exit = std::numeric_limits<float>::infinity();
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a zero direction could give 0/0 here, so the origin itself must lie between
        // the planes.
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - origin[i]) / direction[i];
        float t2 = (hi[i] - origin[i]) / direction[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) {
            return false;
        }
    }
    return exit >= 0.0f;
}

bool RayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a,
                 const Vector3& b, const Vector3& c, float& t) {
    // Moller-Trumbore, without culling either face.
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    const float scale = glm::length(e1) * glm::length(e2) * glm::length(direction);
    // Scaling by the lengths keeps the cutoff independent of size, and the negated comparison also
    // rejects a NaN determinant.
    if (!(std::abs(det) > 1e-7f * scale)) {
        return false;  // parallel to the triangle, or a degenerate triangle
    }
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const Vector3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    t = glm::dot(e2, q) * inv;
    return true;
}

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    const float vc = d1 * d4 - d3 * d2;
    // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 is 4 and d3 is -12, so 4/16 gives
    // the point a quarter along ab.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denom = va + vb + vc;
    if (denom == 0.0f) {
        return a;  // degenerate triangle
    }
    const float v = vb / denom;
    const float w = vc / denom;
    return a + ab * v + ac * w;
}

bool SphereTouchesBox(const Vector3& center, float radius, const Vector3& lo, const Vector3& hi) {
    // A centre inside the box is its own closest point, so the distance is zero.
    const Vector3 closest = glm::clamp(center, lo, hi);
    const Vector3 d = center - closest;
    return glm::dot(d, d) <= radius * radius;
}

}  // namespace engine::geometry
