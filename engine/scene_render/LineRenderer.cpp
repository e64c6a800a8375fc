/*
 * Stores a line's points and appearance and prepares them for drawing. Point edits go through
 * bounds-checked accessors, while WorldPoints and DrawColor compute the drawn form from the
 * current fields on each call. The ownsMaterial flag tracks whether the material is this line's
 * private copy, and code that replaces the material must keep it in step.
 */
#include "engine/scene_render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

namespace {

void CheckIndex(int index, size_t size) {
    // The sign is tested first, since -1 cast to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= size) {
        throw std::out_of_range("LineRenderer: point " + std::to_string(index) + " of " +
                                std::to_string(size));
    }
}

}  // namespace

void LineRenderer::Visit(FieldVisitor& v) {
    v.Field("points", points);
    v.Field("width", width);
    v.Field("color", color);
    v.Field("material", material);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("loop", loop);
    // Reading may have put a shared asset in the material field, so the next GetMaterial must copy
    // it.
    if (v.IsReading()) {
        ownsMaterial = false;
    }
}

// A negative count empties the list; shrinking drops points from the end and keeps the rest.
void LineRenderer::SetPositionCount(int count) {
    points.resize(static_cast<size_t>(count < 0 ? 0 : count), Vector3(0.0f));
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, points.size());
    return points[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    CheckIndex(index, points.size());
    points[static_cast<size_t>(index)] = position;
}

std::shared_ptr<Material> LineRenderer::GetMaterial() {
    // Copies on the first call after a material is set; later calls return the same copy, so edits
    // do not reach other lines.
    if (material && !ownsMaterial) {
        material = material->Copy();
        ownsMaterial = true;
    }
    return material;
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    ownsMaterial = false;
}

Color LineRenderer::DrawColor() const {
    if (!material) {
        return color;
    }
    const Color tint = material->GetColor(COLOR_PROPERTY);
    // Alpha multiplies too: 0.5 on the line and 0.5 on the material draw at 0.25.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.clear();
    // One extra place for the closing point.
    out.reserve(points.size() + 1);
    if (useWorldSpace) {
        out.assign(points.begin(), points.end());
    } else {
        const Matrix4 toWorld = Owner().LocalToWorldMatrix();
        for (const Vector3& p : points) {
            out.push_back(Vector3(toWorld * Vector4(p, 1.0f)));
        }
    }
    // With two points, closing would just retrace the single segment.
    if (loop && out.size() > 2) {
        out.push_back(out.front());
    }
}

}  // namespace engine
