/*
 * Tests rays and spheres against every usable triangle of a mesh, after a cheap check against its
 * bounds. A ray is taken into mesh space once, which spares transforming the triangles. The sphere
 * test moves triangles to world space instead, because a sphere would not stay round under
 * non-uniform scale.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/Geometry.h"

namespace engine {

namespace {

// Calls visit(a, b, c, triangleIndex) for every triangle whose indices are in range;
// triangles with a bad index are skipped.
template <class Visit>
void ForEachTriangle(const Mesh& mesh, Visit&& visit) {
    const size_t count = mesh.positions.size();
    int triangle = 0;
    for (const auto& indices : mesh.subMeshes) {
        // The number advances past skipped triangles as well and runs on through the sub-meshes:
        // after a first sub-mesh of two triangles, the next one starts at 2. One or two leftover
        // indices at the end are ignored.
        for (size_t i = 0; i + 2 < indices.size(); i += 3, ++triangle) {
            const std::uint32_t ia = indices[i];
            const std::uint32_t ib = indices[i + 1];
            const std::uint32_t ic = indices[i + 2];
            if (ia >= count || ib >= count || ic >= count) {
                continue;
            }
            // A visitor that returns false ends the walk over all sub-meshes, not just the current
            // one.
            if (!visit(mesh.positions[ia], mesh.positions[ib], mesh.positions[ic], triangle)) {
                return;
            }
        }
    }
}

bool Finite(const Matrix4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void MeshCollider::Awake() {
    // A mesh that is already set wins over the filter's. The filter is read here only, so giving
    // it another mesh later does not change the collider.
    if (!mesh) {
        if (auto filter = GetComponent<MeshFilter>()) {
            mesh = filter->SharedMesh();
        }
    }
}

bool MeshCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!mesh || mesh->positions.empty()) {
        return false;
    }
    const Matrix4 toWorld = Owner().LocalToWorldMatrix();
    if (glm::determinant(glm::mat3(toWorld)) == 0.0f) {
        return false;  // flattened to nothing
    }
    const Matrix4 toLocal = glm::inverse(toWorld);
    // A scale that is tiny but not zero passes the determinant test, yet its inverse can overflow.
    if (!Finite(toLocal)) {
        return false;
    }
    // In mesh space with an unnormalised direction the ray parameter stays the world
    // distance.
    const Vector3 origin(toLocal * Vector4(ray.origin, 1.0f));
    // The w of 0 keeps translation out of the direction. Under a uniform scale of 2 the local
    // direction has length 0.5, so a hit 10 world units away lies 5 mesh units away and still has
    // t = 10.
    const Vector3 direction(toLocal * Vector4(ray.direction, 0.0f));
    const Bounds& local = boundsCache.Get(*mesh);
    // A flat mesh has bounds with no thickness on one axis; the padding keeps rounding errors from
    // rejecting rays that do hit it.
    const Vector3 pad = glm::max(local.extents * 1e-4f, Vector3(1e-6f));
    float enter = 0.0f;
    float exit = 0.0f;
    int axis = -1;
    if (!geometry::RayBox(origin, direction, local.Min() - pad, local.Max() + pad, enter, exit,
                          axis) ||
        enter > maxDistance) {
        return false;
    }
    float best = maxDistance;
    int bestTriangle = -1;
    Vector3 bestNormal(0.0f);
    ForEachTriangle(*mesh, [&](const Vector3& a, const Vector3& b, const Vector3& c, int index) {
        float t = 0.0f;
        // Triangles behind the origin give a negative t and are dropped. The first hit may lie
        // exactly at maxDistance; after that only a strictly nearer one replaces it, so the lowest
        // index wins a tie.
        if (geometry::RayTriangle(origin, direction, a, b, c, t) && t >= 0.0f &&
            (t < best || (bestTriangle < 0 && t <= best))) {
            best = t;
            bestTriangle = index;
            bestNormal = glm::cross(b - a, c - a);
        }
        return true;
    });
    if (bestTriangle < 0) {
        return false;
    }
    // Normals go with the inverse transpose so that non-uniform scale keeps them upright.
    Vector3 normal =
        Math::Normalized(glm::transpose(glm::inverse(glm::mat3(toWorld))) * bestNormal);
    // Either face can be hit, so the normal is turned to point back against the ray.
    if (glm::dot(normal, ray.direction) > 0.0f) {
        normal = -normal;
    }
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = normal;
    hit.triangleIndex = bestTriangle;
    return true;
}

bool MeshCollider::OverlapsSphere(const Vector3& point, float radius) const {
    if (!mesh || mesh->positions.empty()) {
        return false;
    }
    const Matrix4 toWorld = Owner().LocalToWorldMatrix();
    const Bounds world = TransformBounds(boundsCache.Get(*mesh), toWorld);
    if (!geometry::SphereTouchesBox(point, radius, world.Min(), world.Max())) {
        return false;
    }
    bool touches = false;
    const float reach = radius * radius;
    ForEachTriangle(*mesh, [&](const Vector3& a, const Vector3& b, const Vector3& c, int) {
        const Vector3 wa(toWorld * Vector4(a, 1.0f));
        const Vector3 wb(toWorld * Vector4(b, 1.0f));
        const Vector3 wc(toWorld * Vector4(c, 1.0f));
        const Vector3 d = point - geometry::ClosestPointOnTriangle(point, wa, wb, wc);
        touches = glm::dot(d, d) <= reach;
        // One touching triangle settles the answer, so the walk stops there.
        return !touches;
    });
    return touches;
}

Bounds MeshCollider::WorldBounds() const {
    if (!mesh) {
        // Without a mesh, the bounds shrink to a point at the object's position.
        return {Owner().Position(), Vector3(0.0f)};
    }
    return TransformBounds(boundsCache.Get(*mesh), Owner().LocalToWorldMatrix());
}

}  // namespace engine
