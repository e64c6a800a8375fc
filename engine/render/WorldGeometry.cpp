/*
 * Turns lines and particles into camera-facing triangles, appended on the CPU to an
 * ImmediateGeometry. A camera view is first reduced to a CameraFrame of world-space axes and
 * position, and both append functions orient their quads by it. They add to whatever the output
 * already holds, so indices are offset by the vertex count found on entry. Input that would have
 * no visible area, such as a zero width or size, adds nothing.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/ImmediateGeometry.h"

namespace engine {

namespace {

constexpr float EPSILON = 1e-6f;

// Vectors no longer than EPSILON give exact zero instead of a division by almost nothing, so
// callers can test for a missing direction by comparing with Vector3(0.0f).
Vector3 UnitOrZero(const Vector3& v) {
    const float length = glm::length(v);
    return length > EPSILON ? v / length : Vector3(0.0f);
}

}  // namespace

CameraFrame CameraFrameOf(const CameraView& camera) {
    // The inverse of the view matrix places the camera in the world: its first three columns are
    // the axes and the fourth is the position. Normalizing the axes removes any scale in the view.
    const Matrix4 placement = glm::inverse(camera.view);
    CameraFrame frame;
    frame.right = UnitOrZero(Vector3(placement[0]));
    frame.up = UnitOrZero(Vector3(placement[1]));
    frame.forward = UnitOrZero(Vector3(placement[2]));
    frame.position = Vector3(placement[3]);
    // A perspective projection takes w from view z; an orthographic one does not.
    frame.orthographic = camera.projection[2][3] == 0.0f;
    return frame;
}

void AppendLineStrip(const LineStrip& line, const CameraFrame& camera, ImmediateGeometry& out) {
    // Repeated points carry no direction; drop them.
    std::vector<Vector3> points;
    points.reserve(line.points.size());
    for (const Vector3& p : line.points) {
        // Distance is measured from the last point kept, so a run of tiny steps still yields a
        // point once it has moved far enough.
        if (points.empty() || glm::length(p - points.back()) > EPSILON) {
            points.push_back(p);
        }
    }
    // The negated comparison also rejects a NaN width.
    if (points.size() < 2 || !(line.width > 0.0f)) {
        return;
    }
    const float half = line.width * 0.5f;
    const std::size_t count = points.size();
    Vector3 side(0.0f);
    bool haveSide = false;
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 in = i > 0 ? UnitOrZero(points[i] - points[i - 1]) : Vector3(0.0f);
        const Vector3 outgoing =
            i + 1 < count ? UnitOrZero(points[i + 1] - points[i]) : Vector3(0.0f);
        Vector3 tangent = UnitOrZero(in + outgoing);
        // The directions cancel where the line doubles straight back; the outgoing segment then
        // decides, or the incoming one at the last point.
        if (tangent == Vector3(0.0f)) {
            tangent = outgoing != Vector3(0.0f) ? outgoing : in;
        }
        const Vector3 view =
            camera.orthographic ? camera.forward : UnitOrZero(points[i] - camera.position);
        const Vector3 across = UnitOrZero(glm::cross(tangent, view));
        // Where the line points straight at the eye there is no sideways direction, so the
        // previous point's side is kept. Before any side is found it is zero and the pair of
        // vertices coincides.
        if (across != Vector3(0.0f)) {
            side = across;
            haveSide = true;
        }
        const float along = static_cast<float>(i) / static_cast<float>(count - 1);
        out.vertices.push_back({points[i] + side * half, line.color, {along, 0.0f}});
        out.vertices.push_back({points[i] - side * half, line.color, {along, 1.0f}});
    }
    if (!haveSide) {
        // The whole line runs along the view direction: nothing to see.
        out.vertices.resize(first);
        return;
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        // Each point owns two vertices, so with first = 10 the second segment starts at a = 12 and
        // gives triangles 12, 13, 14 and 13, 15, 14.
        const std::uint32_t a = first + i * 2;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

void AppendParticles(std::span<const BillboardParticle> particles, const CameraFrame& camera,
                     bool sortByDepth, std::vector<std::uint32_t>& order, ImmediateGeometry& out) {
    // The caller's order vector is scratch space: its old contents are overwritten, and its
    // capacity can serve the next call.
    order.resize(particles.size());
    std::iota(order.begin(), order.end(), 0u);
    if (sortByDepth) {
        auto depth = [&](std::uint32_t i) {
            return glm::dot(particles[i].position - camera.position, camera.forward);
        };
        // Farthest first, so nearer particles blend over those behind. The stable sort keeps the
        // input order at equal depth.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return depth(a) > depth(b); });
    }
    for (std::uint32_t i : order) {
        const BillboardParticle& p = particles[i];
        const float half = p.size * 0.5f;
        if (!(half > 0.0f)) {
            continue;
        }
        const float radians = p.rotation * Math::DEG_TO_RAD;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Turns the quad in the camera plane, from right toward up: at 90 degrees right becomes
        // the camera's up and up becomes its negative right.
        const Vector3 right = (camera.right * c + camera.up * s) * half;
        const Vector3 up = (camera.up * c - camera.right * s) * half;
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back({p.position - right - up, p.color, {0.0f, 0.0f}});
        out.vertices.push_back({p.position + right - up, p.color, {1.0f, 0.0f}});
        out.vertices.push_back({p.position + right + up, p.color, {1.0f, 1.0f}});
        out.vertices.push_back({p.position - right + up, p.color, {0.0f, 1.0f}});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace engine
