/*
 * Turns pointer drags into steps sent out through static events. OnBeginDrag records the point
 * under the finger, announces the drag and sends a first step of fixed length; OnDrag then sends
 * either scaled screen motion or movement over the ground, and OnEndDrag closes the sequence. The
 * events and the mode switch are shared by all controllers, while sensitivity, plane height and
 * last point belong to one instance.
 */
#include "game/board/DragController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/common/Extentions.h"

namespace game {

namespace {
constexpr float GROUND_RAY_LENGTH = 1000.0f;
}

void DragController::Visit(engine::FieldVisitor& v) {
    v.Field("usualSensor", usualSensor);
    v.Field("minDragForActive", minDragForActive);
    v.Field("layerMask", layerMask);
    v.Field("dragGroundObject", dragGroundObject);
    v.Field("mainCamera", mainCamera);
    v.Field("defaultZOffset", defaultZOffset);
}

void DragController::SetYPositionToPlane(float yPositionToPlane) {
    // Stored as a height above the ground object; without one, the ground counts as height 0.
    yDistance = yPositionToPlane - (dragGroundObject ? dragGroundObject->Position().y : 0.0f);
}

engine::Vector2 DragController::GetDeltaPosition(const engine::Vector3& screenPosition) {
    engine::Vector2 result(0.0f);
    if (!mainCamera) {
        return result;
    }
    const engine::Ray ray = mainCamera->ScreenPointToRay(screenPosition);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, GROUND_RAY_LENGTH, layerMask)) {
        const engine::Vector3 p = hit.point;
        // Slides the ground hit back along the ray to the plane yDistance above it, for a ray
        // running towards positive z. From origin (0, 10, 0) with direction proportional to (0.5,
        // -1, 1), the hit is (5, 0, 10); a yDistance of 2 gives z = 10 - 2 = 8 and x = 8 * 0.5 =
        // 4.
        const float z = p.z - yDistance * std::abs(ray.direction.z / ray.direction.y);
        const float x =
            ray.origin.x + std::abs(ray.origin.z - z) * (ray.direction.x / ray.direction.z);
        // The step must be taken before the last point is overwritten. A ray that misses leaves
        // that point alone, so the next hit covers the whole gap.
        result = engine::Vector2(x - lastMousePosition.x, z - lastMousePosition.z);
        lastMousePosition = engine::Vector3(x, p.y + yDistance, z);
    }
    return result;
}

void DragController::OnPointerDown(const engine::PointerEventData& data) {
    tapPosition = data.position;
}

void DragController::OnBeginDrag(const engine::PointerEventData& data) {
    // Called only to set the last point; otherwise the first step would be measured from where an
    // earlier drag stopped.
    GetDeltaPosition(engine::Vector3(data.position, 0.0f));
    OnDragBegin.Raise();
    const float length = glm::length(data.delta);
    // The length test avoids dividing by zero. A delta of (3, 4) has length 5 and gives (0.6,
    // 0.8), so an offset of 2 sends (1.2, 1.6).
    const engine::Vector2 unit = length > 0.00001f ? data.delta / length : engine::Vector2(0.0f);
    OnProcessDrag.Raise(unit * defaultZOffset);
}

void DragController::OnDrag(const engine::PointerEventData& data) {
    engine::Vector2 v = Extentions::ScreenToPoint(data.delta);
    // The threshold applies before the sensitivity and in both modes. In under-finger mode a
    // skipped move leaves the last point in place, so the next accepted step includes it.
    if (glm::length(v) <= minDragForActive) {
        return;
    }
    v = engine::Vector2(v.x * sensor.x, v.y * sensor.y);
    if (useUnderFingerDrag) {
        v = GetDeltaPosition(engine::Vector3(data.position, 0.0f));
    }
    OnProcessDrag.Raise(v);
}

void DragController::OnEndDrag(const engine::PointerEventData&) {
    OnDragEnd.Raise();
}

}  // namespace game
